#pragma once
// The clip queue player's screen: its transport, time texts and duration bar, the clip list
// and its item template, the volume panels, and the desktop's share and save for both
// players' recordings. Built after the sound and recording widgets, whose queue player and
// share buttons it completes.
namespace orbitone {

class ControlRegistry;
class Runtime;
class SceneObject;
struct ScreenParts;

// `templates` is the inactive holder of the screen's templates.
void buildQueueScreen(Runtime& runtime, SceneObject* canvas, SceneObject* templates,
                      ScreenParts& parts);
// The queue's operations, the share and save operations, and their widgets' bindings.
void registerQueueControls(ControlRegistry& registry, ScreenParts& parts);

}  // namespace orbitone
