#pragma once
// One addressable thing of the screen ("Script", "KochLine:InnerLines"): its operations and the
// fields worth reading.
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/control/ControlArgs.h"
#include "platform/control/ControlValue.h"

namespace orbitone {

struct ControlOperation {
  std::string name;
  std::vector<std::string> argTypes;
  std::function<Json(const ControlArgs&)> run;
};

struct ControlField {
  std::string name;
  std::function<Json()> read;
};

// What registering an operation hands back, and what a widget binding holds. The argument
// types are part of the type, so binding a slider to an operation that takes no float, or a
// button to arguments of other types, does not compile. An empty handle stands for an operation
// that was never registered (its component is missing); binding one fails.
//
// A handle from addOperation carries the operation itself: a widget bound in this process calls
// it directly, with its typed arguments, instead of looking the name up and going through JSON
// (the names are for the control interface and scripts). It calls what was registered when the
// handle was made. A handle made from names alone is called by name.
template <typename... Args>
class ControlOperationRef {
 public:
  using Call = std::function<void(Args...)>;

  ControlOperationRef() = default;
  ControlOperationRef(std::string target, std::string name, std::shared_ptr<const Call> call = {})
      : target_(std::move(target)), name_(std::move(name)), call_(std::move(call)) {}

  bool registered() const { return !name_.empty(); }
  const std::string& target() const { return target_; }
  const std::string& name() const { return name_; }
  static constexpr std::size_t argCount = sizeof...(Args);

  // Whether the handle carries its operation, and calling it (throws what the operation throws).
  bool callable() const { return call_ != nullptr; }
  void operator()(Args... args) const { (*call_)(std::move(args)...); }

 private:
  std::string target_;
  std::string name_;
  std::shared_ptr<const Call> call_;
};

namespace control_detail {

template <typename F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...) const> {
  using Result = R;
  using Args = std::tuple<std::decay_t<A>...>;
};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...)> : CallableTraits<R (C::*)(A...) const> {};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<std::decay_t<A>...>;
};

template <typename Args>
struct OperationRefFor;
template <typename... A>
struct OperationRefFor<std::tuple<A...>> {
  using Type = ControlOperationRef<A...>;
};

template <typename Args, std::size_t... I>
std::vector<std::string> argTypes(std::index_sequence<I...>) {
  return {ControlArg<std::tuple_element_t<I, Args>>::type...};
}

template <typename Args, typename F, std::size_t... I>
Json invoke(F& f, const ControlArgs& args, std::index_sequence<I...>) {
  using Result = decltype(f(ControlArg<std::tuple_element_t<I, Args>>::from(args, I)...));
  if constexpr (std::is_void_v<Result>) {
    f(ControlArg<std::tuple_element_t<I, Args>>::from(args, I)...);
    return nullptr;
  } else {
    return controlValue(f(ControlArg<std::tuple_element_t<I, Args>>::from(args, I)...));
  }
}

}  // namespace control_detail

class ControlTarget {
 public:
  explicit ControlTarget(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  // An operation whose argument types come from the callable's parameters; several may share a
  // name if their counts differ, and registering the same name and count again replaces it:
  //   auto addSong = target.addOperation("AddSong", [&](std::string path) { s.AddSong(path); });
  // The returned handle is what widgets bind to.
  template <typename F>
  auto addOperation(std::string name, F f) {
    using Traits = control_detail::CallableTraits<std::decay_t<F>>;
    using Args = typename Traits::Args;
    using Ref = typename control_detail::OperationRefFor<Args>::Type;
    constexpr auto count = std::tuple_size_v<Args>;
    auto types = control_detail::argTypes<Args>(std::make_index_sequence<count>{});
    // One callable for both ways in: by name with JSON arguments, and through the handle.
    auto shared = std::make_shared<std::decay_t<F>>(std::move(f));
    putOperation(name, std::move(types), [shared](const ControlArgs& args) {
      return control_detail::invoke<Args>(*shared, args, std::make_index_sequence<count>{});
    });
    auto direct = std::make_shared<const typename Ref::Call>(
        [shared](auto... args) { (*shared)(std::move(args)...); });
    return Ref(name_, std::move(name), std::move(direct));
  }

  // A field read through a getter returning anything controlValue knows.
  template <typename F>
  ControlTarget& addField(std::string name, F getter) {
    if constexpr (std::is_convertible_v<F, std::function<Json()>> &&
                  std::is_same_v<std::invoke_result_t<F>, Json>) {
      return putField(std::move(name), std::function<Json()>(std::move(getter)));
    } else {
      return putField(std::move(name),
                      [g = std::move(getter)]() -> Json { return controlValue(g()); });
    }
  }
  // A field read straight from a variable that outlives the registry.
  template <typename T>
  ControlTarget& watchField(std::string name, const T& variable) {
    const T* p = &variable;
    return addField(std::move(name), [p]() -> Json { return controlValue(*p); });
  }

  const std::vector<ControlOperation>& operations() const { return operations_; }
  const std::vector<ControlField>& fields() const { return fields_; }
  // nullptr when no operation has that name; the count picks among same-named ones.
  const ControlOperation* findOperation(const std::string& name, std::size_t argCount) const;
  bool hasOperation(const std::string& name) const;
  const ControlField* findField(const std::string& name) const;

 private:
  void putOperation(std::string name, std::vector<std::string> argTypes,
                    std::function<Json(const ControlArgs&)> run);
  ControlTarget& putField(std::string name, std::function<Json()> read);

  std::string name_;
  std::vector<ControlOperation> operations_;
  std::vector<ControlField> fields_;
};

}  // namespace orbitone
