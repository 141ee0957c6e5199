#pragma once
// Assembles the one screen: its objects, components, configured values, control bindings and
// the control registry's targets. The app calls this once, after the runtime exists; the
// returned parts are what the app's window and commands reach for directly.
#include <vector>

#include "screen/ScreenConfig.h"
#include "screen/ScreenShell.h"

namespace orbitone {

class _AudioManager;
class AudioListener;
class AudioPeer;
class AudioPeerTan;
class AudioSource;
class Camera;
class EnableOrD;
class ManualHandler;
class MicInput;
class MusicManager;
class ReverbController;
class Slider;
class Sorround;
class VideoPanelController;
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
  // Sound.
  Sorround* orbit = nullptr;
  ReverbController* reverb = nullptr;
  EnableOrD* toggle3d = nullptr;
  ManualHandler* manual = nullptr;
  MicInput* microphone = nullptr;
  Slider* volumeSlider = nullptr;
  Slider* spatialSlider = nullptr;
  Slider* spreadSlider = nullptr;
  _AudioManager* queueAudio = nullptr;
  MusicManager* queue = nullptr;
  // Recording.
  VideoPanelController* recordPanels = nullptr;
  // The app shell: tabs, chrome, menu, dialogs.
  ShellParts shell;
};

ScreenParts buildScreen(Runtime& runtime, ControlRegistry& registry,
                        const ScreenConfig& config = defaultScreenConfig());

}  // namespace orbitone
