#pragma once
// The imports on the screen: the add-music component beside the controller, the import object
// the controller makes at start-up, the clip loader feeding the queue player, and their
// operations on the control interface.
namespace orbitone {

class ControlRegistry;
class Runtime;
struct ScreenParts;

// After the controller and the queue player exist. The add-music component is made after the
// controller, so its dialog settings (written at its set-up) are the ones in force at start.
void buildImport(Runtime& runtime, ControlRegistry& registry, ScreenParts& parts);

}  // namespace orbitone
