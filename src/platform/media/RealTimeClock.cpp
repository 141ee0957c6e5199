#include "platform/media/RealTimeClock.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Runtime.h"

namespace orbitone {

namespace {

// Reads the frame loop's clock: only for loops whose sound is rendered on the main thread.
class FrameLoopClock final : public RecordingClock {
 public:
  explicit FrameLoopClock(const FrameClock& clock) : clock_(&clock), start_(clock.unscaledTime()) {}
  double seconds() const override { return clock_->unscaledTime() - start_; }

 private:
  const FrameClock* clock_;
  double start_;
};

}  // namespace

std::shared_ptr<RecordingClock> newRealTimeClock(const Runtime& runtime,
                                                 const AudioEngine* engine) {
  if (runtime.clock().mode() == FrameClock::Mode::Stepped && !(engine && engine->usesSoundCard()))
    return std::make_shared<FrameLoopClock>(runtime.clock());
  return std::make_shared<StopwatchClock>();
}

}  // namespace orbitone
