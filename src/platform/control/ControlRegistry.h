#pragma once
// Everything the control interface can reach, filled when the screen is assembled: targets
// with operations and fields, reference kinds for arguments of the system's own types, and the
// runtime whose objects are addressed by path. The screen's buttons and sliders are bound
// through it too, so a click runs exactly what a control request would.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/control/ControlTarget.h"

namespace orbitone {

class Button;
class Runtime;
class Slider;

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

  // A click on `button` calls target.op(args). Failures go to the developer log.
  void bindButton(Button* button, const std::string& target, const std::string& op,
                  Json args = Json::array());
  // Every change of `slider`'s value calls target.op(value).
  void bindSliderValue(Slider* slider, const std::string& target, const std::string& op);

 private:
  std::any resolveArgument(const std::string& where, std::size_t index, const std::string& type,
                           const Json& value) const;

  std::vector<std::unique_ptr<ControlTarget>> targets_;
  std::vector<std::pair<std::string, ReferenceResolver>> references_;
};

}  // namespace orbitone
