#pragma once
// Assembles the one screen: its objects, components, configured values, control bindings and
// the control registry's targets. The app calls this once, after the runtime exists.
namespace orbitone {

class ControlRegistry;
class Runtime;

void buildScreen(Runtime& runtime, ControlRegistry& registry);

}  // namespace orbitone
