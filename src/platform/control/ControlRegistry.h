#pragma once
// Everything the control interface can reach, filled when the screen is assembled: targets
// with operations and fields, reference kinds for arguments of the system's own types, and the
// runtime whose objects are addressed by path. The screen's buttons and sliders are bound
// through it too, so a click runs exactly what a control request would.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/control/ControlTarget.h"

namespace orbitone {

class Button;
class Component;
class Runtime;
class Slider;

// One widget's binding, as the control interface and the docs list it.
struct WidgetBinding {
  const Component* widget = nullptr;
  std::string path;       // "/Canvas/Sound/PitchUp"
  std::string operation;  // "Script.PitchCase"; empty for a widget left unbound
  Json args;              // the button's fixed arguments; a slider passes its value
  std::string unboundReason;
};

class ControlRegistry {
 public:
  ControlRegistry() = default;
  ControlRegistry(const ControlRegistry&) = delete;
  ControlRegistry& operator=(const ControlRegistry&) = delete;

  // "Class" for a class with one instance, "Class:object-name" for one of several.
  static std::string instanceName(const std::string& className, const std::string& objectName) {
    return className + ":" + objectName;
  }

  // The target of that name, created on first use.
  ControlTarget& addTarget(const std::string& name);
  ControlTarget* findTarget(const std::string& name);
  const ControlTarget* findTarget(const std::string& name) const;
  const std::vector<std::unique_ptr<ControlTarget>>& targets() const { return targets_; }

  // Arguments {"<kind>": index} are handed to `resolve(index)`; it returns the value the
  // operation receives, or throws ControlError (e.g. "no song 7") when there is none.
  using ReferenceResolver = std::function<std::any(int index)>;
  void addReferenceKind(const std::string& kind, ReferenceResolver resolve);
  bool isReferenceKind(const std::string& type) const;

  // Run an operation or read a field; throws ControlError for unknown names, a wrong argument
  // count or type, and when the operation itself throws.
  Json call(const std::string& target, const std::string& op, const Json& args = Json::array());
  Json get(const std::string& target, const std::string& field) const;
  // {"targets":[{"name","operations":[{"name","args":[types]}],"fields":[names]}]}
  Json list() const;

  // A click on `button` calls the operation with `args`, so a click runs exactly what a control
  // request would: through the handle's own callable when it carries one, else by name through
  // `call`. Failures of the call go to the developer log. Binding an operation that is not
  // registered throws ControlError naming the widget.
  template <typename... A>
  void bind(Button& button, const ControlOperationRef<A...>& op, std::type_identity_t<A>... args) {
    std::function<void()> direct;
    if (op.callable()) direct = [op, args...] { op(args...); };
    bindClick(button, op.target(), op.name(), Json::array({Json(args)...}), std::move(direct));
  }
  // Every change of `slider`'s value calls the operation with the value.
  void bind(Slider& slider, const ControlOperationRef<float>& op);
  // Pressing `slider` calls the operation with true, letting go with false.
  void bindHold(Slider& slider, const ControlOperationRef<bool>& op);
  // A shipped button whose operation comes later; listed with its reason, so assembly can tell
  // it from a button someone forgot.
  void leaveUnbound(Button& button, std::string reason);

  const std::vector<WidgetBinding>& bindings() const { return bindings_; }
  // Whether `widget` has a binding or was left unbound on purpose.
  bool isBound(const Component& widget) const;

 private:
  void bindClick(Button& button, const std::string& target, const std::string& op, Json args,
                 std::function<void()> direct);
  // Runs `call`, logging what it throws as a failure of the widget's binding.
  static void runBound(const char* widget, const std::string& where,
                       const std::function<void()>& call);
  void requireOperation(const Component& widget, const std::string& target, const std::string& op,
                        std::size_t argCount) const;

  std::any resolveArgument(const std::string& where, std::size_t index, const std::string& type,
                           const Json& value) const;

  std::vector<std::unique_ptr<ControlTarget>> targets_;
  std::vector<std::pair<std::string, ReferenceResolver>> references_;
  std::vector<WidgetBinding> bindings_;
};

}  // namespace orbitone
