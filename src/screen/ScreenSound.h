#pragma once
// The sound stage of the screen: the listener, the orbiting song source, the queue player's
// source, the sound controls, the 3D toggle, reverb, manual placement, walking and the
// microphone loop-back.
namespace orbitone {

class Runtime;
class SceneObject;
struct ScreenConfig;
struct ScreenParts;

void buildSoundStage(Runtime& runtime, const ScreenConfig& config, ScreenParts& parts);
// The sound widgets under `canvas`, once the player controller exists.
void buildSoundWidgets(Runtime& runtime, SceneObject* canvas, const ScreenConfig& config,
                       ScreenParts& parts);

}  // namespace orbitone
