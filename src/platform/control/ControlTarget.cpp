/*
 * Stores a target's operations and fields in registration order and finds them by linear search.
 * Operations are told apart by name and argument count, fields by name alone. The find methods
 * return pointers into the vectors, which a later registration may invalidate.
 */
#include "platform/control/ControlTarget.h"

namespace orbitone {

void ControlTarget::putOperation(std::string name, std::vector<std::string> argTypes,
                                 std::function<Json(const ControlArgs&)> run) {
  for (auto& op : operations_) {
    if (op.name == name && op.argTypes.size() == argTypes.size()) {
      op.argTypes = std::move(argTypes);  // registering again replaces
      op.run = std::move(run);
      return;
    }
  }
  operations_.push_back({std::move(name), std::move(argTypes), std::move(run)});
}

ControlTarget& ControlTarget::putField(std::string name, std::function<Json()> read) {
  for (auto& f : fields_) {
    if (f.name == name) {
      f.read = std::move(read);
      return *this;
    }
  }
  fields_.push_back({std::move(name), std::move(read)});
  return *this;
}

const ControlOperation* ControlTarget::findOperation(const std::string& name,
                                                     std::size_t argCount) const {
  const ControlOperation* sameName = nullptr;
  for (const auto& op : operations_) {
    if (op.name != name) continue;
    if (op.argTypes.size() == argCount) return &op;
    // Remembered so a caller can tell a wrong count from an unknown name: with only a one-argument
    // "AddSong", asking for two arguments still returns it, and an unknown name returns nullptr.
    sameName = &op;
  }
  return sameName;
}

bool ControlTarget::hasOperation(const std::string& name) const {
  for (const auto& op : operations_)
    if (op.name == name) return true;
  return false;
}

const ControlField* ControlTarget::findField(const std::string& name) const {
  for (const auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace orbitone
