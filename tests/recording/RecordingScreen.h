#pragma once
// A small screen to record from: the real player controller with its recording widgets, a song
// source and a listener on a headless mixer that renders one frame of sound per step, and a
// camera drawn by the headless GL renderer. The frame loop is stepped, so a recording holds
// exactly the time that was stepped however long encoding takes.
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
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "player/Script.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"

namespace orbitone::test {

class RecordingScreen {
 public:
  static constexpr double kFrameSeconds = 1.0 / 48.0;

  RecordingScreen();
  ~RecordingScreen();
  // False when this machine gives no GL context (the test is then skipped).
  bool ready() const { return renderer_ != nullptr; }

  Runtime& runtime() { return *runtime_; }
  Script& player() { return *player_; }
  AudioSource& source() { return *source_; }
  AudioListener& listener() { return *listener_; }
  AudioEngine& engine() { return *engine_; }
  Camera& camera() { return *camera_; }
  MusicManager& queue() { return *queue_; }
  AudioSource& queueSource() { return *queueSource_; }

  void frames(int count) { runtime_->stepFrames(count, kFrameSeconds); }
  void seconds(double s) { frames(static_cast<int>(s / kFrameSeconds + 0.5)); }
  // Steps, giving the encoder threads wall time, until `done` holds; false after `maxFrames`.
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 20000);

  // Loads the MP3 at `path` through the real loader and plays it from the start.
  ClipRef play(const std::string& path);
  // The same on the queue player's source, as its current clip.
  ClipRef queueClip(const std::string& path);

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

  std::vector<std::string> tabsShown;

  // Queue player.
  SceneObject* queueVideoIndicator = nullptr;
  std::vector<Button*> queueVideoShareSave;
  SceneObject* queueAudioIndicator = nullptr;
  std::vector<Button*> queueAudioShareSave;

 private:
  std::shared_ptr<AudioEngine> engine_;
  std::unique_ptr<GraphicsContext> context_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Runtime> runtime_;
  Script* player_ = nullptr;
  AudioSource* source_ = nullptr;
  AudioListener* listener_ = nullptr;
  Camera* camera_ = nullptr;
  MusicManager* queue_ = nullptr;
  AudioSource* queueSource_ = nullptr;
};

}  // namespace orbitone::test
