#pragma once
// The control registry's view of the screen: every public operation of its components, the
// fields that hold state, and the bindings of the screen's buttons and sliders.
namespace orbitone {

class ControlRegistry;
class SceneObject;
struct ScreenParts;

// Registers the targets and binds every widget of `parts.widgets` to its operation's handle.
void registerScreenControls(ControlRegistry& registry, ScreenParts& parts);

// Throws ControlError naming the first button or usable slider under `canvas` that has no
// binding and was not left unbound on purpose. Widgets under `templates` are skipped: their
// copies get their handlers as they are made.
void requireBoundWidgets(const ControlRegistry& registry, const SceneObject& canvas,
                         const SceneObject* templates);

}  // namespace orbitone
