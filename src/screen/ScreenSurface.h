#pragma once
// The declared control surfaces of the screen's components, read into the registry under the
// names the control interface knows them by (ScreenControls adds the operations the widgets
// bind to). Each component declares its own fields and operations next to its declaration.
namespace orbitone {

class ControlRegistry;
struct ScreenParts;

void registerControlSurface(ControlRegistry& registry, ScreenParts& parts);
// The importers are made after the rest of the screen's targets.
void registerImportSurface(ControlRegistry& registry, ScreenParts& parts);

}  // namespace orbitone
