#pragma once
// The rest of the screen's control surface: every public operation of the built components and
// every field of theirs (protected and private ones included, read-only), each under its own
// name, added to the targets ScreenControls registers. Object and widget references read as
// their object's path.
namespace orbitone {

class ControlRegistry;
struct ScreenParts;

void registerControlSurface(ControlRegistry& registry, ScreenParts& parts);
// The importers are made after the rest of the screen's targets.
void registerImportSurface(ControlRegistry& registry, ScreenParts& parts);

}  // namespace orbitone
