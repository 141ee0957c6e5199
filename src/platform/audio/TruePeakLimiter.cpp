#include "platform/audio/TruePeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbitone {

namespace {

constexpr int kCentre = 7;  // the history's sample the points follow

// Windowed sinc at fractional offset `t` (0..1) past the history's centre sample, with a
// Blackman window over the sixteen taps: a band-limited rebuild close to a decoder's, so
// inter-sample peaks are caught to about a tenth of a dB.
float interpolationTap(int k, float t) {
  const double x = static_cast<double>(k - kCentre) - t;  // taps sit at -7..8 around the point
  const double sinc =
      std::abs(x) < 1e-9 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
  const double span = 8.5;  // half the window's width
  const double u = (x + span) / (2.0 * span);
  const double window = 0.42 - 0.5 * std::cos(2.0 * std::numbers::pi * u) +
                        0.08 * std::cos(4.0 * std::numbers::pi * u);
  return static_cast<float>(sinc * window);
}

}  // namespace

TruePeakLimiter::TruePeakLimiter(int sampleRate, int channels, Settings settings)
    : channels_(std::max(1, channels)),
      window_(std::max(
          1, static_cast<int>(std::lround(settings.lookaheadMs * 1e-3 * std::max(1, sampleRate))))),
      delayFrames_(window_ + (kHistory - 1 - kCentre) - 1),
      ceiling_(static_cast<float>(std::pow(10.0, settings.ceilingDb / 20.0))),
      releaseCoefficient_(static_cast<float>(
          1.0 -
          std::exp(-1.0 / (std::max(1.0, settings.releaseMs) * 1e-3 * std::max(1, sampleRate))))) {
  for (int p = 0; p < kPhases; ++p) {
    const float t = static_cast<float>(p + 1) / 4.0f;
    float sum = 0.0f;
    for (int k = 0; k < kHistory; ++k) sum += taps_[p][k] = interpolationTap(k, t);
    for (float& tap : taps_[p]) tap /= sum;  // a gain of one at DC
  }
  history_.assign(static_cast<std::size_t>(kHistory) * channels_, 0.0f);
  delay_.assign(static_cast<std::size_t>(delayFrames_) * channels_, 0.0f);
  minAt_.assign(static_cast<std::size_t>(window_) + 1, 0);
  minValue_.assign(static_cast<std::size_t>(window_) + 1, 1.0f);
  box_.assign(static_cast<std::size_t>(window_), 1.0f);
  boxSum_ = window_;
}

void TruePeakLimiter::setGainDb(double gainDb) {
  gainDb_ = gainDb;
  gain_ = static_cast<float>(std::pow(10.0, gainDb / 20.0));
}

void TruePeakLimiter::fadeIn(int frames) {
  fadeFrames_ = std::max(0, frames);
  fadeDone_ = 0;
  fadeWait_ = delayFrames_;
}

double TruePeakLimiter::deepestReductionDb() const {
  return 20.0 * std::log10(static_cast<double>(deepest_));
}

// The largest magnitude of any channel at the history's centre sample and at the three points
// between it and the next.
float TruePeakLimiter::truePeakOfNewest() {
  float peak = 0.0f;
  for (int c = 0; c < channels_; ++c) {
    const float* h = &history_[static_cast<std::size_t>(c) * kHistory];
    // h is a ring: the oldest sample sits at historyPos_.
    float ordered[kHistory];
    for (int k = 0; k < kHistory; ++k) ordered[k] = h[(historyPos_ + k) % kHistory];
    peak = std::max(peak, std::abs(ordered[kCentre]));
    for (int p = 0; p < kPhases; ++p) {
      float v = 0.0f;
      for (int k = 0; k < kHistory; ++k) v += taps_[p][k] * ordered[k];
      peak = std::max(peak, std::abs(v));
    }
  }
  return peak;
}

// Pushes this position's gain and returns the lowest of the last window_ gains.
float TruePeakLimiter::slidingMin(float value) {
  const int capacity = static_cast<int>(minAt_.size());
  while (minCount_ > 0) {
    const int last = (minHead_ + minCount_ - 1) % capacity;
    if (minValue_[last] < value) break;
    --minCount_;
  }
  const int slot = (minHead_ + minCount_) % capacity;
  minAt_[slot] = position_;
  minValue_[slot] = value;
  ++minCount_;
  while (minAt_[minHead_] <= position_ - window_) {
    minHead_ = (minHead_ + 1) % capacity;
    --minCount_;
  }
  return minValue_[minHead_];
}

void TruePeakLimiter::process(float* interleaved, int frames) {
  for (int f = 0; f < frames; ++f) {
    float* frame = interleaved + static_cast<std::size_t>(f) * channels_;
    for (int c = 0; c < channels_; ++c)
      history_[static_cast<std::size_t>(c) * kHistory + historyPos_] = frame[c] * gain_;
    historyPos_ = (historyPos_ + 1) % kHistory;

    const float peak = truePeakOfNewest();
    const float needed = peak > ceiling_ ? ceiling_ / peak : 1.0f;
    const float held = slidingMin(needed);
    // Recover slowly, never faster than the hold allows.
    released_ = std::min(held, released_ + (1.0f - released_) * releaseCoefficient_);
    boxSum_ += static_cast<double>(released_) - box_[boxPos_];
    box_[boxPos_] = released_;
    boxPos_ = (boxPos_ + 1) % window_;
    float smoothed = std::min(1.0f, static_cast<float>(boxSum_ / window_));
    deepest_ = std::min(deepest_, smoothed);
    ++position_;

    if (fadeFrames_ > 0) {
      // What was in the delay line before the fade began is dropped; then the ramp.
      if (fadeWait_ > 0) {
        --fadeWait_;
        smoothed = 0.0f;
      } else {
        smoothed *= static_cast<float>(fadeDone_) / static_cast<float>(fadeFrames_);
        if (++fadeDone_ >= fadeFrames_) fadeFrames_ = 0;
      }
    }
    // The sample leaving the delay line is the one whose whole window has been seen.
    float* delayed = &delay_[static_cast<std::size_t>(delayPos_) * channels_];
    for (int c = 0; c < channels_; ++c) {
      const float in = frame[c] * gain_;
      frame[c] = delayed[c] * smoothed;
      delayed[c] = in;
    }
    delayPos_ = (delayPos_ + 1) % delayFrames_;
  }
}

}  // namespace orbitone
