#pragma once
// One gain and a look-ahead limiter that keeps true peaks (the peaks between samples a DAC or
// a decoder rebuilds, estimated 4x oversampled) under a ceiling. The gain needed at each peak is
// held over the look-ahead window and smoothed by a moving average of the same length, so the
// gain has fully come down by the time the peak leaves the delay line and never moves in steps;
// it recovers with an exponential release. Everything is allocated when it is made: process()
// neither allocates nor locks, so it may run on the audio thread.
#include <array>
#include <cstdint>
#include <vector>

namespace orbitone {

class TruePeakLimiter {
 public:
  struct Settings {
    double ceilingDb = -1.5;  // true-peak ceiling, dB of full scale
    double lookaheadMs = 2.5;
    double releaseMs = 80.0;
  };
  TruePeakLimiter(int sampleRate, int channels, Settings settings);
  TruePeakLimiter(int sampleRate, int channels) : TruePeakLimiter(sampleRate, channels, {}) {}

  // The gain applied before limiting (a loudness correction), dB.
  void setGainDb(double gainDb);
  double gainDb() const { return gainDb_; }
  // Limits `frames` interleaved frames in place. The sound comes out `latencyFrames()` late.
  void process(float* interleaved, int frames);

  // The sound that leaves from now on rises from silence over `frames` frames, after the
  // delay line's `latencyFrames()`: a file that starts on a hit then starts without a step,
  // which a lossy coder would rebuild with an overshoot.
  void fadeIn(int frames);

  int latencyFrames() const { return delayFrames_; }
  int channels() const { return channels_; }
  // The deepest gain reduction applied so far (0 when the limiter never acted), dB.
  double deepestReductionDb() const;

 private:
  static constexpr int kHistory = 16;  // samples the 4x interpolator reads around a point
  static constexpr int kPhases = 3;    // the points between two samples: 1/4, 1/2, 3/4
  float truePeakOfNewest();
  float slidingMin(float value);

  int channels_;
  int window_;       // look-ahead in samples
  int delayFrames_;  // interpolator centre plus the window
  float ceiling_;
  float gain_ = 1.0f;
  double gainDb_ = 0.0;
  float releaseCoefficient_;
  std::array<std::array<float, kHistory>, kPhases> taps_{};

  // Input history per channel for the interpolator, newest last (a ring of kHistory).
  std::vector<float> history_;
  int historyPos_ = 0;
  // Delayed sound, interleaved, a ring of delayFrames_ frames.
  std::vector<float> delay_;
  int delayPos_ = 0;
  // Monotonic queue of (position, gain) for the running minimum over the window.
  std::vector<std::int64_t> minAt_;
  std::vector<float> minValue_;
  int minHead_ = 0;
  int minCount_ = 0;
  std::int64_t position_ = 0;
  // Running mean of the held gain over the window.
  std::vector<float> box_;
  int boxPos_ = 0;
  double boxSum_ = 0.0;
  float released_ = 1.0f;
  int fadeFrames_ = 0;
  int fadeDone_ = 0;
  int fadeWait_ = 0;
  float deepest_ = 1.0f;
};

}  // namespace orbitone
