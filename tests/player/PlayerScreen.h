#pragma once
// The shipped screen around the player controller, assembled by the app core as a headless run
// assembles it: the song list and its entry template, the transport widgets, the song's source
// and the listener on a headless mixer that renders exactly one frame of audio per runtime
// step. Everything the mixer renders is captured.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "player/Script.h"
#include "screen/AppCore.h"

namespace orbitone::test {

class PlayerScreen {
 public:
  PlayerScreen();
  ~PlayerScreen();

  AppCore& core() { return core_; }
  Runtime& runtime() { return core_.runtime(); }
  Script& player() { return *player_; }
  AudioSource& source() { return *source_; }
  SceneObject& sourceObject() { return source_->object(); }

  // The routines the player controller runs (song loads, end-of-song waits); the rest of the
  // screen runs routines of its own.
  std::size_t playerRoutines() { return core_.runtime().liveRoutineCount(*player_); }

  void frames(int count);
  // Steps (briefly yielding to the decoder threads) until `done` holds; false after
  // `maxFrames`.
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 2000);
  // Until the clip on the source carries `name` (the song's file name).
  bool waitForClip(const std::string& name, int maxFrames = 2000);

  std::size_t entryCount() const { return player_->_songsList.size(); }
  // The song an entry names: its caption without the length the screen adds once the song's
  // tags are read (on a thread of their own, so whether it shows yet depends on timing).
  std::string entryText(std::size_t index) const;
  void clickEntry(std::size_t index);

  // What the mixer rendered since the last clear, interleaved stereo at the engine's rate.
  const std::vector<float>& captured() const { return captured_; }
  void clearCaptured() { captured_.clear(); }
  int sampleRate() const { return core_.audio()->sampleRate(); }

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
  AppCore core_{AppCore::Options{}};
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
