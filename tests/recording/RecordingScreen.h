#pragma once
// The shipped screen to record from, assembled by the app core as a headless run assembles it:
// a headless mixer that renders one frame of sound per step, the headless GL renderer, and a
// stepped frame loop, so a recording holds exactly the time that was stepped however long
// encoding takes. The members name the recording widgets the tests look at.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "player/Script.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"
#include "recording/VideoPanelController.h"
#include "screen/AppCore.h"

namespace orbitone::test {

class RecordingScreen {
 public:
  static constexpr double kFrameSeconds = 1.0 / 48.0;

  RecordingScreen();
  ~RecordingScreen();
  // False when this machine gives no GL context (the test is then skipped).
  bool ready() const { return context_ != nullptr && core_->renderer() != nullptr; }

  AppCore& core() { return *core_; }
  Runtime& runtime() { return core_->runtime(); }
  Script& player() { return *parts().script; }
  AudioSource& source() { return *parts().songSource; }
  AudioListener& listener() { return *parts().listener; }
  AudioEngine& engine() { return *core_->audio(); }
  Camera& camera() { return *parts().mainCamera; }
  MusicManager& queue() { return *parts().queue; }
  AudioSource& queueSource() { return *parts().queueAudio->audioSource; }

  void frames(int count) { runtime().stepFrames(count, kFrameSeconds); }
  void seconds(double s) { frames(static_cast<int>(s / kFrameSeconds + 0.5)); }
  // Steps, giving the encoder threads wall time, until `done` holds; false after `maxFrames`.
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 20000);

  // Loads the MP3 at `path` through the real loader and plays it from the start.
  ClipRef play(const std::string& path);
  // The same on the queue player's source, as its current clip.
  ClipRef queueClip(const std::string& path);
  // Shows the video recording window as the record panel does: its buttons take clicks only
  // while it is shown.
  void openVideoWindow();

  // Video window.
  Button* videoStop = nullptr;
  Button* videoCancel = nullptr;
  SceneObject* videoBack = nullptr;
  SceneObject* videoIndicator = nullptr;
  std::vector<Button*> videoShareSave;
  Label* videoTime = nullptr;
  // Sound window.
  Button* audioStop = nullptr;
  SceneObject* audioCancel = nullptr;
  SceneObject* audioBack = nullptr;
  SceneObject* audioIndicator = nullptr;
  std::vector<Button*> audioShareSave;
  Label* audioTime = nullptr;

  // The tabs a recording asked the window to show (the screen leaves that hook to the window).
  std::vector<std::string> tabsShown;

  // Queue player.
  SceneObject* queueVideoIndicator = nullptr;
  std::vector<Button*> queueVideoShareSave;
  SceneObject* queueAudioIndicator = nullptr;
  std::vector<Button*> queueAudioShareSave;

 private:
  ScreenParts& parts() { return core_->screen(); }

  // The core's renderer draws through the context, so the context outlives the core.
  std::unique_ptr<GraphicsContext> context_;
  std::unique_ptr<AppCore> core_;
};

}  // namespace orbitone::test
