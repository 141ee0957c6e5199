#pragma once
// The control registry's view of the screen: every public operation of its components, the
// fields that hold state, and the bindings of the screen's buttons and sliders.
namespace orbitone {

class ControlRegistry;
class Runtime;
struct ScreenParts;

void registerScreenControls(Runtime& runtime, ControlRegistry& registry, ScreenParts& parts);

}  // namespace orbitone
