/*
 * Looks up targets, operations and fields by name, and checks JSON arguments against the declared
 * types before an operation runs. Remote requests arrive as names and JSON through call and get.
 * Widgets are tied to the same operations by the bind methods, which verify the operation when
 * binding and record what each widget does. Refusals leave call and get as ControlError, while a
 * failure inside a widget's handler is logged so that it does not escape into the UI.
 */
#include "platform/control/ControlRegistry.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace orbitone {

namespace {

const char* jsonKind(const Json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "a bool";
  // Integers are tested first because is_number is true for them as well.
  if (v.is_number_integer() || v.is_number_unsigned()) return "an int";
  if (v.is_number()) return "a float";
  if (v.is_string()) return "a string";
  if (v.is_array()) return "an array";
  return "an object";
}

std::string typeWithArticle(const std::string& type) {
  if (type == "int") return "an int";
  if (type == "json") return "any value";
  return "a " + type;
}

// Accepts 2147483647 and refuses 2147483648. It also refuses 2.0, which JSON holds as a float even
// though its value is whole.
bool fitsInt(const Json& v) {
  if (v.is_number_integer()) {
    auto i = v.get<long long>();
    return i >= INT32_MIN && i <= INT32_MAX;
  }
  return v.is_number_unsigned() && v.get<unsigned long long>() <= INT32_MAX;
}

}  // namespace

ControlTarget& ControlRegistry::addTarget(const std::string& name) {
  // Adding a name twice gives back the first target, so separate pieces of code can add operations
  // to one target. Each target is allocated on its own, so the returned reference stays valid when
  // the list grows.
  if (ControlTarget* existing = findTarget(name)) return *existing;
  targets_.push_back(std::make_unique<ControlTarget>(name));
  return *targets_.back();
}

ControlTarget* ControlRegistry::findTarget(const std::string& name) {
  for (auto& t : targets_)
    if (t->name() == name) return t.get();
  return nullptr;
}

const ControlTarget* ControlRegistry::findTarget(const std::string& name) const {
  return const_cast<ControlRegistry*>(this)->findTarget(name);
}

void ControlRegistry::addReferenceKind(const std::string& kind, ReferenceResolver resolve) {
  // Registering a kind again replaces its resolver and keeps its place.
  for (auto& [k, r] : references_) {
    if (k == kind) {
      r = std::move(resolve);
      return;
    }
  }
  references_.emplace_back(kind, std::move(resolve));
}

bool ControlRegistry::isReferenceKind(const std::string& type) const {
  for (const auto& [k, r] : references_)
    if (k == type) return true;
  return false;
}

// Checks one argument and returns what its resolver gave. Plain types return an empty any, so the
// results keep the same indexes as the arguments and ControlArgs::reference can look them up by
// position.
std::any ControlRegistry::resolveArgument(const std::string& where, std::size_t index,
                                          const std::string& type, const Json& value) const {
  // Builds the error without throwing it, so the message is put together only on a refusal and
  // each check reads as "throw refuse()".
  auto refuse = [&] {
    std::string wanted =
        isReferenceKind(type) ? "{\"" + type + "\": index}" : typeWithArticle(type);
    return ControlError("argument " + std::to_string(index + 1) + " of " + where + " must be " +
                        wanted + ", got " + jsonKind(value));
  };
  if (type == "json") return {};
  if (type == "bool") {
    if (!value.is_boolean()) throw refuse();
    return {};
  }
  if (type == "int") {
    if (!fitsInt(value)) throw refuse();
    return {};
  }
  if (type == "float") {
    if (!value.is_number()) throw refuse();
    return {};
  }
  if (type == "string") {
    if (!value.is_string()) throw refuse();
    return {};
  }
  for (const auto& [kind, resolve] : references_) {
    if (kind != type) continue;
    // With kind "song", {"song": 2} passes and resolves index 2, while {"song": 2, "x": 1} is
    // refused for its second key. The contains test has to come before value[kind], since a const
    // lookup of a missing key is not allowed.
    if (!value.is_object() || value.size() != 1 || !value.contains(kind) || !fitsInt(value[kind]))
      throw refuse();
    return resolve(value[kind].get<int>());
  }
  // Reached when the type is neither built in nor a registered kind. Kinds are looked up at call
  // time, so one may be registered after the operations that use it.
  throw ControlError(where + " takes an argument of unknown type \"" + type + "\"");
}

Json ControlRegistry::call(const std::string& targetName, const std::string& opName,
                           const Json& args) {
  ControlTarget* target = findTarget(targetName);
  if (!target) throw ControlError("unknown target: " + targetName);
  std::string where = targetName + "." + opName;
  if (!args.is_array()) throw ControlError("\"args\" of " + where + " must be an array");
  const ControlOperation* op = target->findOperation(opName, args.size());
  if (!op) throw ControlError("unknown operation: " + where);
  // The count is checked here as well as passed to findOperation, because types[i] below is
  // indexed by the argument's position.
  if (op->argTypes.size() != args.size()) {
    std::size_t n = op->argTypes.size();
    throw ControlError(where + " takes " + std::to_string(n) +
                       (n == 1 ? " argument" : " arguments") + ", got " +
                       std::to_string(args.size()));
  }
  // Copied: the operation may register or replace operations while it runs.
  auto run = op->run;
  auto types = op->argTypes;
  try {
    std::vector<std::any> resolved;
    resolved.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i)
      resolved.push_back(resolveArgument(where, i, types[i], args[i]));
    // ControlArgs refers to args instead of copying it, so an operation must copy any value it
    // needs after it returns.
    return run(ControlArgs(args, std::move(resolved)));
  } catch (const ControlError&) {
    // Refusals keep their own wording; only other exceptions get the "failed" prefix that names
    // the operation.
    throw;
  } catch (const std::exception& e) {
    throw ControlError(where + " failed: " + e.what());
  }
}

Json ControlRegistry::get(const std::string& targetName, const std::string& fieldName) const {
  const ControlTarget* target = findTarget(targetName);
  if (!target) throw ControlError("unknown target: " + targetName);
  const ControlField* field = target->findField(fieldName);
  if (!field) throw ControlError("unknown field: " + targetName + "." + fieldName);
  try {
    return field->read();
  } catch (const std::exception& e) {
    throw ControlError("reading " + targetName + "." + fieldName + " failed: " + e.what());
  }
}

// Describes the targets in the order they were added. An operation taking one int shows "args":
// ["int"], and fields are listed by name without being read.
Json ControlRegistry::list() const {
  Json targets = Json::array();
  for (const auto& t : targets_) {
    Json ops = Json::array();
    for (const auto& op : t->operations())
      ops.push_back({{"name", op.name}, {"args", op.argTypes}});
    Json fields = Json::array();
    for (const auto& f : t->fields()) fields.push_back(f.name);
    targets.push_back({{"name", t->name()}, {"operations", ops}, {"fields", fields}});
  }
  return targets;
}

// Throws at binding time, so a misspelled name shows up during setup and not at the first click.
// Only the argument count is compared here; the types are checked when call runs.
void ControlRegistry::requireOperation(const Component& widget, const std::string& target,
                                       const std::string& op, std::size_t argCount) const {
  std::string what = std::string(widget.typeName()) + " " + widget.object().path();
  if (op.empty()) throw ControlError(what + " is bound to an operation that was never registered");
  const ControlTarget* t = findTarget(target);
  const ControlOperation* found = t ? t->findOperation(op, argCount) : nullptr;
  if (!found || found->argTypes.size() != argCount)
    throw ControlError(what + " is bound to " + target + "." + op + ", which does not exist");
}

// Messages of a ControlError are logged as they stand. Other exceptions get the same "failed"
// wording that call would give them, so a direct call and a call by name log alike.
void ControlRegistry::runBound(const char* widget, const std::string& where,
                               const std::function<void()>& call) {
  try {
    call();
  } catch (const ControlError& e) {
    logError(widget, " bound to ", where, ": ", e.what());
  } catch (const std::exception& e) {
    logError(widget, " bound to ", where, ": ", where, " failed: ", e.what());
  }
}

void ControlRegistry::bindClick(Button& button, const std::string& target, const std::string& op,
                                Json args, std::function<void()> direct) {
  requireOperation(button, target, op, args.size());
  bindings_.push_back({&button, button.object().path(), target + "." + op, args, {}});
  // Without a direct function the click goes through call by name, with the arguments fixed at
  // binding time. That handler captures this, so the registry must outlive the button's clicks. A
  // given direct function skips the JSON checks.
  if (!direct) direct = [this, target, op, args] { call(target, op, args); };
  button.addClickHandler([where = target + "." + op, direct = std::move(direct)] {
    runBound("Button", where, direct);
  });
}

void ControlRegistry::bind(Slider& slider, const ControlOperationRef<float>& ref) {
  requireOperation(slider, ref.target(), ref.name(), 1);
  bindings_.push_back(
      {&slider, slider.object().path(), ref.target() + "." + ref.name(), Json::array(), {}});
  slider.addChangeHandler([this, ref, where = ref.target() + "." + ref.name()](float value) {
    runBound("Slider", where, [&] {
      // A callable reference is invoked with the typed value; otherwise the value is wrapped in a
      // one-element array and looked up by name on each change.
      if (ref.callable())
        ref(value);
      else
        call(ref.target(), ref.name(), Json::array({value}));
    });
  });
}

void ControlRegistry::bindHold(Slider& slider, const ControlOperationRef<bool>& ref) {
  requireOperation(slider, ref.target(), ref.name(), 1);
  // Holding has two outcomes, so it records two bindings for the same slider: one with [true] for
  // the press and one with [false] for the release.
  for (bool held : {true, false})
    bindings_.push_back({&slider,
                         slider.object().path(),
                         ref.target() + "." + ref.name(),
                         Json::array({held}),
                         {}});
  auto handler = [this, ref, where = ref.target() + "." + ref.name()](bool held) {
    runBound("Slider", where, [&] {
      if (ref.callable())
        ref(held);
      else
        call(ref.target(), ref.name(), Json::array({held}));
    });
  };
  slider.addPressHandler([handler] { handler(true); });
  slider.addReleaseHandler([handler] { handler(false); });
}

void ControlRegistry::leaveUnbound(Button& button, std::string reason) {
  // The entry has an empty operation and a reason, so isBound also returns true for a button left
  // unbound on purpose.
  bindings_.push_back({&button, button.object().path(), {}, Json::array(), std::move(reason)});
}

bool ControlRegistry::isBound(const Component& widget) const {
  // Matches by address, so two widgets with the same path are still told apart.
  for (const auto& b : bindings_)
    if (b.widget == &widget) return true;
  return false;
}

}  // namespace orbitone
