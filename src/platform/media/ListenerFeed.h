#pragma once
// Passes every block of the listener's mix to a recorder, from creation until dispose(). Blocks
// arrive on the audio thread (or the frame loop, headless) and are stamped with the recording's
// clock; the recorder copies them into its lock-free ring, so the mixer never waits.
#include <memory>

#include "platform/audio/AudioEngine.h"
#include "platform/media/Recorder.h"
#include "platform/media/RecordingClock.h"

namespace orbitone {

class AudioListener;

class ListenerFeed {
 public:
  // `listener` chooses the mix (its engine); without a listener, or when its runtime has no
  // mixer, the recording gets no sound (said in the log).
  ListenerFeed(std::shared_ptr<Recorder> recorder, std::shared_ptr<RecordingClock> clock,
               AudioListener* listener);
  ~ListenerFeed();
  ListenerFeed(const ListenerFeed&) = delete;
  ListenerFeed& operator=(const ListenerFeed&) = delete;

  // Stops the feed; once it returns no block reaches the recorder. Repeating it does nothing.
  void dispose();
  bool disposed() const { return !tap_.active(); }

 private:
  AudioEngine* engine_ = nullptr;
  std::shared_ptr<Recorder> recorder_;
  std::shared_ptr<RecordingClock> clock_;
  AudioTap tap_;
};

}  // namespace orbitone
