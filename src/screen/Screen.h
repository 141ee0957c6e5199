#pragma once
// Assembles the one screen: its objects, components, configured values, control bindings and
// the control registry's targets. The app calls this once, after the runtime exists; the
// returned parts are what the app's window and commands reach for directly.
#include <vector>

#include "screen/ScreenConfig.h"

namespace orbitone {

class AudioListener;
class AudioPeer;
class AudioPeerTan;
class AudioSource;
class Camera;
class ControlRegistry;
class KochLine;
class Runtime;
class SceneObject;
class Script;

struct ScreenParts {
  Script* script = nullptr;
  AudioSource* songSource = nullptr;
  AudioListener* listener = nullptr;
  AudioPeer* audioPeer = nullptr;
  AudioPeerTan* audioPeerTan = nullptr;
  std::vector<KochLine*> kochLines;
  Camera* mainCamera = nullptr;
  Camera* visualizerCamera = nullptr;
  SceneObject* canvas = nullptr;
  SceneObject* visuals = nullptr;
};

ScreenParts buildScreen(Runtime& runtime, ControlRegistry& registry,
                        const ScreenConfig& config = defaultScreenConfig());

}  // namespace orbitone
