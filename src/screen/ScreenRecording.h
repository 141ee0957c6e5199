#pragma once
// The recording windows of the screen: start, stop and cancel for video and sound, the share
// and save buttons, the progress indicators, and the panel switcher between them.
namespace orbitone {

class Runtime;
class SceneObject;
struct ScreenParts;

void buildRecordingWidgets(Runtime& runtime, SceneObject* canvas, ScreenParts& parts);

}  // namespace orbitone
