#pragma once
// A component declares what it offers the control interface next to its own declaration, each
// name written once:
//
//   template <typename Surface>
//   void declareControls(Surface& s) {
//     s.watchField("speed", speed).watchField("axis", axis);
//     s.addOperation("SpeedCase", [this](bool faster) { SpeedCase(faster); });
//   }
//
// `Surface` is the ControlTarget the registry hands it (a template, so the component's folder
// needs no link to the control library and private fields need no friend). The screen reads the
// declarations with declareTarget.
#include <string>

#include "platform/control/ControlRegistry.h"

namespace orbitone {

template <typename T>
concept DeclaresControls = requires(T& component, ControlTarget& target) {
  component.declareControls(target);
};

// Adds what `component` declares to the target `name` (made when new); null and nothing added
// when there is no component.
template <DeclaresControls T>
ControlTarget* declareTarget(ControlRegistry& registry, const std::string& name, T* component) {
  if (!component) return nullptr;
  ControlTarget& target = registry.addTarget(name);
  component->declareControls(target);
  return &target;
}

// The same for a component that stands for one instance of its type ("KochLine:Hexagon").
template <DeclaresControls T>
ControlTarget* declareInstance(ControlRegistry& registry, const std::string& type, T* component) {
  if (!component) return nullptr;
  return declareTarget(registry, ControlRegistry::instanceName(type, component->object().name()),
                       component);
}

}  // namespace orbitone
