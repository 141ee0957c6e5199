/*
 * Passes interleaved blocks to libebur128 and reads loudness and peaks back in decibels. A rate or
 * channel count of zero or less leaves the meter without a state: add then does nothing and the
 * readings give -HUGE_VAL.
 */
#include "platform/audio/LoudnessMeter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>

namespace orbitone {

namespace {

ebur128_state* meterState(void* state) {
  return static_cast<ebur128_state*>(state);
}

double toDb(double linear) {
  // Full scale, 1.0, gives 0 dB and 0.5 gives about -6.02 dB.
  return linear > 0.0 ? 20.0 * std::log10(linear) : -HUGE_VAL;
}

}  // namespace

LoudnessMeter::LoudnessMeter(int sampleRate, int channels) : channels_(channels) {
  if (sampleRate <= 0 || channels <= 0) return;
  state_ = ebur128_init(
      static_cast<unsigned>(channels), static_cast<unsigned long>(sampleRate),
      EBUR128_MODE_I | EBUR128_MODE_HISTOGRAM | EBUR128_MODE_TRUE_PEAK | EBUR128_MODE_SAMPLE_PEAK);
  // A mono mix is heard on both ears: BS.1770 counts it as one front channel, which is what
  // the library assumes for channel 0 anyway; a stereo pair is left and right.
}

LoudnessMeter::~LoudnessMeter() {
  // The library takes the address of the pointer and clears it, so it is given a typed local copy.
  if (ebur128_state* state = meterState(state_)) ebur128_destroy(&state);
}

void LoudnessMeter::add(const float* interleaved, std::size_t frames) {
  if (!state_ || frames == 0) return;
  // The count is in frames, not samples: 480 stereo frames are 960 floats.
  ebur128_add_frames_float(meterState(state_), interleaved, frames);
  frames_ += frames;
}

double LoudnessMeter::integratedLufs() const {
  double out = -HUGE_VAL;
  if (!state_ || ebur128_loudness_global(meterState(state_), &out) != EBUR128_SUCCESS)
    return -HUGE_VAL;
  // A NaN or infinite result is turned into -HUGE_VAL too, so callers have one value to test for.
  return std::isfinite(out) ? out : -HUGE_VAL;
}

double LoudnessMeter::truePeakDb() const {
  double peak = 0.0;
  // Peaks are compared as linear values and converted once at the end; without a state the loop is
  // skipped and the zero becomes -HUGE_VAL.
  for (int c = 0; state_ && c < channels_; ++c) {
    double p = 0.0;
    if (ebur128_true_peak(meterState(state_), static_cast<unsigned>(c), &p) == EBUR128_SUCCESS)
      peak = std::max(peak, p);
  }
  return toDb(peak);
}

double LoudnessMeter::samplePeakDb() const {
  double peak = 0.0;
  for (int c = 0; state_ && c < channels_; ++c) {
    double p = 0.0;
    if (ebur128_sample_peak(meterState(state_), static_cast<unsigned>(c), &p) == EBUR128_SUCCESS)
      peak = std::max(peak, p);
  }
  return toDb(peak);
}

}  // namespace orbitone
