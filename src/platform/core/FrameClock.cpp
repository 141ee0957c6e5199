/*
 * Advances frame time in one of two ways: beginFrame measures and advances together, while
 * takeFrameSeconds only measures and beginFixedStep then advances by a given step.
 */
#include "platform/core/FrameClock.h"

#include <algorithm>

namespace orbitone {

FrameClock::FrameClock(Mode mode, double steppedDt) : mode_(mode), steppedDt_(steppedDt) {}

void FrameClock::beginFrame(double dtOverride) {
  if (mode_ == Mode::Stepped) {
    deltaTime_ = dtOverride > 0 ? dtOverride : steppedDt_;
  } else {
    auto now = std::chrono::steady_clock::now();
    // The first frame has no earlier reading in last_ to subtract.
    if (!started_) {
      deltaTime_ = 1.0 / 60.0;
    } else {
      // A stall (a dragged window, a breakpoint) must not fling everything across the screen.
      deltaTime_ = std::clamp(std::chrono::duration<double>(now - last_).count(), 0.0, 0.25);
    }
    last_ = now;
  }
  started_ = true;
  unscaledTime_ += deltaTime_;
  // With a scale of 0.5, a 0.02 s frame adds 0.01 here and 0.02 to the unscaled time.
  scaledTime_ += deltaTime_ * timeScale_;
  ++frameCount_;
}

double FrameClock::takeFrameSeconds() {
  if (mode_ == Mode::Stepped) return steppedDt_;
  const auto now = std::chrono::steady_clock::now();
  const double seconds =
      started_ ? std::clamp(std::chrono::duration<double>(now - last_).count(), 0.0, 0.25)
               : 1.0 / 60.0;
  // beginFrame shares this mark, so whichever runs second measures only from the first.
  last_ = now;
  started_ = true;
  return seconds;
}

void FrameClock::beginFixedStep(double dt) {
  deltaTime_ = dt;
  unscaledTime_ += dt;
  scaledTime_ += dt * timeScale_;
  ++frameCount_;
}

}  // namespace orbitone
