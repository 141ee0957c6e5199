#pragma once
// The steps every recording of a player takes, for one kind of recording (a player's video, or
// its sound): a start (the song starts over and a session records it, replacing one still
// running), a stop (the file is finished and its outcome handed over once written) and a
// cancel. The players' named operations forward here; what they show of a recording (its
// recorder, clock and feeds, whether one runs) is read from the running session, never copied.
#include <memory>
#include <vector>

#include "platform/media/RecordingSession.h"

namespace orbitone {

class RecordingFlow {
 public:
  RecordingFlow() = default;
  RecordingFlow(const RecordingFlow&) = delete;
  RecordingFlow& operator=(const RecordingFlow&) = delete;

  // Starts `start.playback.source` over from the beginning and records. A recording still
  // running is replaced; the playback change it made stays on the source, taken back once.
  void start(RecordingSession::Start start);
  // Finishes the running recording; `finished` runs in a frame once the file is written.
  // False, with nothing done, when none runs.
  bool stop(RecordingSession::FinishedHandler finished);
  // Abandons the running recording and removes its file; nothing when none runs.
  void cancel();

  bool recording() const { return running_ && running_->recording(); }
  // The running session, or null.
  const std::shared_ptr<RecordingSession>& session() const { return running_; }
  // The running session's parts; null when none runs.
  std::shared_ptr<Recorder> recorder() const;
  std::shared_ptr<RecordingClock> clock() const;
  std::shared_ptr<ListenerFeed> soundFeed() const;
  std::shared_ptr<CameraFeed> pictureFeed() const;
  // Declares those parts as fields of a control surface under the names a player gives them
  // (null: not declared).
  template <typename Surface>
  void declareParts(Surface& s, const char* recorderName, const char* clockName,
                    const char* soundName, const char* picturesName) const {
    s.addField(recorderName, [this] { return recorder(); })
        .addField(clockName, [this] { return clock(); })
        .addField(soundName, [this] { return soundFeed(); });
    if (picturesName) s.addField(picturesName, [this] { return pictureFeed(); });
  }

 private:
  std::shared_ptr<RecordingSession> running_;
  // Stopped sessions whose file is still being written.
  std::vector<std::shared_ptr<RecordingSession>> finishing_;
};

}  // namespace orbitone
