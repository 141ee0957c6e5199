#pragma once
// One recording: its recorder, its clock, the feeds that hand the recorder the listener's sound
// and the main camera's pictures, and the change its start made to the player's playback.
//
// That change (a raised pitch, a recording volume, effects bypassed) is one scoped change: a
// stop takes back the pitch and the bypass and sets the volume after recording; a cancel takes
// back the pitch and the bypass and leaves the volume. Starting again while recording replaces
// the recording but keeps the change already made, so it is taken back once.
//
// Completion is an event: after a stop, once the encoder has written the file, the `onFinished`
// handlers run on the main thread, in a frame of the runtime, with the file's path or the error.
// In a stepped frame loop without a sound card (headless runs, renders, tests) the recorder
// waits for its encoder instead of dropping pictures or sound, and the song's spectrum is taken
// at the moment each recorded picture stands for, so the picture keeps with its sound.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"

namespace orbitone {

class AudioListener;
class AudioSource;
class CameraFeed;
class ListenerFeed;
class Recorder;
class RecordingClock;
class RecordingResult;

class RecordingSession {
 public:
  struct PlaybackChange {
    AudioSource* source = nullptr;  // none: nothing to change
    float pitchLift = 0.0f;
    std::optional<float> volumeWhileRecording;
    std::optional<float> volumeAfterStop;
    bool bypassEffects = false;
  };

  struct Start {
    Runtime* runtime = nullptr;
    AudioListener* listener = nullptr;  // whose mix is recorded
    std::shared_ptr<Recorder> recorder;
    PlaybackChange playback;
  };

  struct Outcome {
    std::string path;  // the finished file; empty when the recording failed
    std::string error;
    bool succeeded() const { return !path.empty(); }
  };
  using FinishedHandler = std::function<void(const Outcome&)>;

  // Starts recording now. `replaced`, a session still recording, is cancelled, and its playback
  // change becomes this session's instead of being made a second time.
  static std::shared_ptr<RecordingSession> start(Start start, RecordingSession* replaced = nullptr);
  ~RecordingSession();  // a recording still running is cancelled and its file removed
  RecordingSession(const RecordingSession&) = delete;
  RecordingSession& operator=(const RecordingSession&) = delete;

  // Finishes the file; the handlers of onFinished run once it is written.
  void stop();
  // Abandons the recording and removes its file. Harmless after a stop or another cancel.
  void cancel();
  // Started and neither stopped nor cancelled.
  bool recording() const { return state_ == State::Recording; }
  // Stopped, and the outcome delivered.
  bool finished() const { return state_ == State::Finished; }
  void onFinished(FinishedHandler handler);

  const std::shared_ptr<Recorder>& recorder() const { return recorder_; }
  const std::shared_ptr<RecordingClock>& clock() const { return clock_; }
  const std::shared_ptr<ListenerFeed>& soundFeed() const { return sound_; }
  const std::shared_ptr<CameraFeed>& pictureFeed() const { return pictures_; }

 private:
  enum class State { Recording, Stopping, Finished, Cancelled };

  explicit RecordingSession(Start start);
  void applyPlayback(const RecordingSession* replaced);
  void takeBackPlayback(bool stopped);
  void endFeeds();
  void deliverIfDone();

  Runtime& runtime_;
  PlaybackChange playback_;
  bool effectsBypassedBefore_ = false;
  double spectrumPicturesBefore_ = 0.0;
  // Seconds each recorded picture stays up, offline; 0 with a sound card or no picture.
  double offlinePictureSeconds_ = 0.0;
  std::shared_ptr<Recorder> recorder_;
  std::shared_ptr<RecordingClock> clock_;
  std::shared_ptr<ListenerFeed> sound_;
  std::shared_ptr<CameraFeed> pictures_;
  std::shared_ptr<const RecordingResult> result_;
  std::vector<FinishedHandler> handlers_;
  FrameHook completion_;
  State state_ = State::Recording;
};

// Keeps a stopped session in `finishing` until it has delivered its outcome; the ones that
// have are let go.
void keepUntilFinished(std::vector<std::shared_ptr<RecordingSession>>& finishing,
                       std::shared_ptr<RecordingSession> session);

}  // namespace orbitone
