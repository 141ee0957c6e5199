#include "platform/media/ListenerFeed.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"

namespace orbitone {

ListenerFeed::ListenerFeed(std::shared_ptr<Recorder> recorder,
                           std::shared_ptr<RecordingClock> clock, AudioListener* listener)
    : recorder_(std::move(recorder)), clock_(std::move(clock)) {
  if (!recorder_ || !clock_) return;
  engine_ = listener ? listener->engine() : nullptr;
  if (!engine_) {
    logWarning("Recording gets no sound: ", listener ? "no audio mixer" : "no listener");
    return;
  }
  recorder_->setAudioSourceRate(engine_->sampleRate());
  // Without a sound card the frame loop mixes each frame's sound at once; it may wait.
  recorder_->waitForAudioRoom(!engine_->usesSoundCard());
  // Raw pointers: the engine keeps a removed tap's function until the slot is reused, and it
  // must not keep the recorder alive that long. Both outlive the tap, which dispose() removes
  // before letting them go.
  Recorder* target = recorder_.get();
  const RecordingClock* stamps = clock_.get();
  tap_ = engine_->addTap([target, stamps](const float* interleaved, int frames, int channels) {
    target->addAudio(interleaved, frames, channels, stamps->seconds());
  });
  if (!tap_.active()) logError("Recording gets no sound: the mixer has no free tap");
}

ListenerFeed::~ListenerFeed() {
  dispose();
}

void ListenerFeed::dispose() {
  tap_.reset();
  recorder_.reset();
  clock_.reset();
}

}  // namespace orbitone
