#pragma once
// Assembles the one screen: its objects, components, configured values, control bindings and
// the control registry's targets. The app calls this once, after the runtime exists; the
// returned parts are what the app's window and commands reach for directly.
#include <array>
#include <vector>

#include "screen/ScreenConfig.h"
#include "screen/ScreenShell.h"
#include "screen/ScreenVisualSets.h"

namespace orbitone {

class _AudioManager;
class AddMusi;
class AudioListener;
class AudioPeer;
class AudioPeerTan;
class AudioSource;
class Button;
class Camera;
class EnableOrD;
class ManualHandler;
class MicInput;
class MusicManager;
class PickMusicFilesNew;
class UIManager;
class showVOLUME;
class DesktopSharing;
class ReverbController;
class Slider;
class Sorround;
class VideoPanelController;
class ControlRegistry;
class KochLine;
class Runtime;
class SceneObject;
class Script;

// The screen's buttons and sliders as their builders return them: what the bindings hold. Each
// widget's path is declared once, where it is built.
struct ScreenWidgets {
  // Player and playlist.
  Button* play = nullptr;
  Button* next = nullptr;
  Button* previous = nullptr;
  Button* repeat = nullptr;
  Button* shuffle = nullptr;
  Button* deleteSong = nullptr;
  Button* clear = nullptr;
  Button* add = nullptr;
  Slider* progress = nullptr;
  // Sound.
  Slider* volume = nullptr;
  Slider* spatial = nullptr;
  Slider* spread = nullptr;
  std::array<Button*, 3> directivity{};  // rows 1..3
  Button* pitchUp = nullptr;
  Button* pitchDown = nullptr;
  Button* faster = nullptr;
  Button* slower = nullptr;
  Button* toggle3d = nullptr;
  std::vector<Button*> reverb;  // in the order of ReverbController::operations()
  // Recording consoles.
  struct Console {
    Button* start = nullptr;
    Button* stop = nullptr;
    Button* cancel = nullptr;
    Button* back = nullptr;
    std::vector<Button*> shareAndSave;
  };
  Console video;
  Console audio;
  std::array<Button*, 4> resolution{};  // the resolution table's rows 1..4
  std::vector<Button*> queueShareAndSave;
};

// The clip queue player's own controls.
struct QueueWidgets {
  Button* play = nullptr;
  Button* previous = nullptr;
  Button* next = nullptr;
  Button* volume = nullptr;
  Button* mute = nullptr;
  Button* volumeUp = nullptr;
  Button* volumeDown = nullptr;
  Button* showVolume = nullptr;
  Slider* duration = nullptr;
  Slider* volumeBar = nullptr;
  // Its recordings.
  Button* videoStart = nullptr;
  Button* videoStop = nullptr;
  Button* videoCancel = nullptr;
  Button* soundStart = nullptr;
  Button* soundStop = nullptr;
  Button* soundCancel = nullptr;
};

struct ScreenParts {
  Script* script = nullptr;
  AudioSource* songSource = nullptr;
  AudioListener* listener = nullptr;
  AudioPeer* audioPeer = nullptr;
  AudioPeerTan* audioPeerTan = nullptr;
  std::vector<KochLine*> kochLines;
  Camera* mainCamera = nullptr;
  Camera* kochBoxCamera = nullptr;
  SceneObject* canvas = nullptr;
  SceneObject* visuals = nullptr;
  // Sound.
  Sorround* orbit = nullptr;
  ReverbController* reverb = nullptr;
  EnableOrD* toggle3d = nullptr;
  ManualHandler* manual = nullptr;
  MicInput* microphone = nullptr;
  _AudioManager* queueAudio = nullptr;
  MusicManager* queue = nullptr;
  UIManager* queueScreen = nullptr;
  showVOLUME* queueVolumeInfo = nullptr;
  QueueWidgets queueWidgets;
  // Share and save of both players' recordings.
  DesktopSharing* sharing = nullptr;
  // Recording.
  VideoPanelController* recordPanels = nullptr;
  // Imports.
  PickMusicFilesNew* pickMusic = nullptr;
  AddMusi* addMusi = nullptr;
  ScreenWidgets widgets;
  // The visual sets, their switcher and presets.
  VisualSetParts visualSets;
  // The app shell: tabs, chrome, menu, dialogs.
  ShellParts shell;
};

// Throws ControlError naming the widget when a shipped button or slider has no binding, or a
// binding names an operation that is not registered: an assembly mistake fails the start, not
// a later click.
ScreenParts buildScreen(Runtime& runtime, ControlRegistry& registry,
                        const ScreenConfig& config = defaultScreenConfig());

}  // namespace orbitone
