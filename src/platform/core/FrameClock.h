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
