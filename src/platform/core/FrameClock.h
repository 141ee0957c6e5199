#pragma once
// Frame time. Real mode measures the wall clock between frames; stepped mode advances a fixed
// dt per frame so headless runs and tests are deterministic.
#include <chrono>
#include <cstdint>

namespace orbitone {

class FrameClock {
 public:
  enum class Mode { Real, Stepped };

  explicit FrameClock(Mode mode = Mode::Stepped, double steppedDt = 1.0 / 60.0);

  Mode mode() const { return mode_; }
  void setSteppedDt(double dt) { steppedDt_ = dt; }
  double steppedDt() const { return steppedDt_; }

  // Begins a frame. In stepped mode `dtOverride` (if > 0) replaces the configured dt once.
  void beginFrame(double dtOverride = 0.0);

  // Fixed steps (the screen's steps at a pace of their own, whatever the display's): the wall
  // time since the last call (the first: one 60th; a stall counts a quarter second at most), or
  // the stepped dt in stepped mode.
  double takeFrameSeconds();
  // Begins one step of exactly `dt`, whatever the mode.
  void beginFixedStep(double dt);
  // What the next hooks see as this frame's time without advancing the clock: the span the
  // frame's fixed steps covered.
  void setFrameSpan(double seconds) { deltaTime_ = seconds; }

  double deltaTime() const { return deltaTime_ * timeScale_; }  // scaled
  double rawDeltaTime() const { return deltaTime_; }
  double time() const { return scaledTime_; }
  double unscaledTime() const { return unscaledTime_; }
  std::uint64_t frameCount() const { return frameCount_; }
  double timeScale() const { return timeScale_; }
  void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

 private:
  Mode mode_;
  double steppedDt_;
  double deltaTime_ = 0.0;
  double scaledTime_ = 0.0;
  double unscaledTime_ = 0.0;
  double timeScale_ = 1.0;
  std::uint64_t frameCount_ = 0;
  bool started_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace orbitone
