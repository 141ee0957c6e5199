#pragma once
// A small screen around the real player controller: the song list and its entry template,
// the transport widgets, a positional source and a listener on a headless mixer that renders
// exactly one frame of audio per runtime step. Everything the mixer renders is captured.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "player/Script.h"

namespace orbitone::test {

class PlayerScreen {
 public:
  PlayerScreen();
  ~PlayerScreen();

  Runtime& runtime() { return *runtime_; }
  Script& player() { return *player_; }
  AudioSource& source() { return *source_; }
  SceneObject& sourceObject() { return source_->object(); }

  void frames(int count);
  // Steps (briefly yielding to the decoder threads) until `done` holds; false after
  // `maxFrames`.
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 2000);
  // Until the clip on the source carries `name` (the song's file name).
  bool waitForClip(const std::string& name, int maxFrames = 2000);

  std::size_t entryCount() const { return player_->_songsList.size(); }
  std::string entryText(std::size_t index) const;
  void clickEntry(std::size_t index);

  // What the mixer rendered since the last clear, interleaved stereo at the engine's rate.
  const std::vector<float>& captured() const { return captured_; }
  void clearCaptured() { captured_.clear(); }
  int sampleRate() const { return engine_->sampleRate(); }

  Slider* progress = nullptr;
  Slider* download = nullptr;
  Label* currentTime = nullptr;
  Label* totalTime = nullptr;
  Label* songText = nullptr;
  Label* pitchText = nullptr;
  Image* playButton = nullptr;
  SceneObject* songList = nullptr;
  SceneObject* loading = nullptr;
  SceneObject* repeatOne = nullptr;
  SceneObject* repeatAll = nullptr;

 private:
  std::shared_ptr<AudioEngine> engine_;
  std::unique_ptr<Runtime> runtime_;
  Script* player_ = nullptr;
  AudioSource* source_ = nullptr;
  AudioTap tap_;
  std::vector<float> captured_;
};

// Levels of captured interleaved stereo, one per channel.
struct StereoLevels {
  double left = 0.0;
  double right = 0.0;
};
StereoLevels rmsLevels(const std::vector<float>& interleaved);

}  // namespace orbitone::test
