#pragma once
// Time stamps for a recording's frames and audio blocks, in seconds since the clock began.
// Read from the main thread and from the audio thread, so implementations are lock-free.
#include <atomic>
#include <chrono>

namespace orbitone {

class RecordingClock {
 public:
  virtual ~RecordingClock() = default;
  virtual double seconds() const = 0;
};

// Wall time elapsed since creation.
class StopwatchClock final : public RecordingClock {
 public:
  StopwatchClock() : start_(std::chrono::steady_clock::now()) {}
  double seconds() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Time set by its owner: lets headless renders and tests stamp media with stepped time.
class SteppedClock final : public RecordingClock {
 public:
  double seconds() const override { return seconds_.load(std::memory_order_acquire); }
  void set(double seconds) { seconds_.store(seconds, std::memory_order_release); }
  void advance(double dt) { set(seconds() + dt); }

 private:
  std::atomic<double> seconds_{0.0};
};

}  // namespace orbitone
