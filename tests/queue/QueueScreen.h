#pragma once
// The queue player on the shipped screen, assembled by the app core as a headless run
// assembles it: its source and the listener on a headless mixer that renders exactly one frame
// of audio per step, the main player's source beside it, and the queue's list, texts, bars and
// volume panel. Frames are 50 ms of the stepped clock.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"
#include "queue/UIManager.h"
#include "screen/AppCore.h"

namespace orbitone::test {

class QueueScreen {
 public:
  static constexpr double kFrame = 0.05;

  // `clips` are in the queue before the first frame, as the screen's configuration puts them.
  explicit QueueScreen(std::vector<ClipRef> clips = {}, std::string storePath = {});
  ~QueueScreen();

  AppCore& core() { return core_; }
  Runtime& runtime() { return core_.runtime(); }
  MusicManager& queue() { return *queue_; }
  UIManager& screen() { return *ui_; }
  AudioSource& source() { return *source_; }
  AudioSource& mainSource() { return *mainSource_; }

  void frames(int count);
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  // Steps, yielding to the decoder threads, until the queue has no files left to decode.
  bool waitForFiles(int maxFrames = 4000);

  // What the mixer rendered since the last clear, interleaved stereo.
  const std::vector<float>& captured() const { return captured_; }
  void clearCaptured() { captured_.clear(); }
  int sampleRate() const { return core_.audio()->sampleRate(); }

  // The list item of a clip, its lit image and its two buttons.
  SceneObject* item(const ClipRef& clip) const;
  bool lit(const ClipRef& clip) const;
  void clickPlay(const ClipRef& clip) const;
  void clickRemove(const ClipRef& clip) const;

  Label* title = nullptr;
  Label* timeNow = nullptr;
  Label* timeThen = nullptr;
  Slider* durationBar = nullptr;
  Image* playPauseImage = nullptr;
  SceneObject* volumePanel = nullptr;
  Slider* volumeBar = nullptr;
  SceneObject* itemTemplate = nullptr;

 private:
  AppCore core_{AppCore::Options{}};
  AudioSource* source_ = nullptr;
  AudioSource* mainSource_ = nullptr;
  MusicManager* queue_ = nullptr;
  UIManager* ui_ = nullptr;
  AudioTap tap_;
  std::vector<float> captured_;
};

// A tone held in memory as a decoded clip.
ClipRef toneClip(const std::string& name, double hz, double seconds);

}  // namespace orbitone::test
