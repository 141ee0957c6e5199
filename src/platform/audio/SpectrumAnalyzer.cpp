/*
 * Windows a block of samples, transforms it and scales the result to sine amplitudes. The window
 * table is built once and shared, while each analyser owns its arrays and plan. compute() windows
 * the input in place, so the block must be refilled before every call.
 */
#include "platform/audio/SpectrumAnalyzer.h"

#include <fftw3.h>

#include <array>
#include <cmath>
#include <mutex>
#include <numbers>

namespace orbitone {

namespace {

struct BlackmanHarris {
  std::array<float, SpectrumAnalyzer::kWindowSize> values{};
  float sum = 0.0f;
  BlackmanHarris() {
    constexpr double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
    // Dividing by the size minus one makes the window symmetric, with samples 0 and 1023 at its
    // two ends.
    const double step = 2.0 * std::numbers::pi / (SpectrumAnalyzer::kWindowSize - 1);
    double total = 0.0;
    for (int n = 0; n < SpectrumAnalyzer::kWindowSize; ++n) {
      const double w =
          a0 - a1 * std::cos(step * n) + a2 * std::cos(2 * step * n) - a3 * std::cos(3 * step * n);
      values[n] = static_cast<float>(w);
      total += w;
    }
    sum = static_cast<float>(total);
  }
};

const BlackmanHarris& blackmanHarris() {
  static const BlackmanHarris window;
  return window;
}

// FFTW's planner is not thread-safe.
std::mutex& plannerMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

const float* SpectrumAnalyzer::window() {
  return blackmanHarris().values.data();
}

SpectrumAnalyzer::SpectrumAnalyzer() {
  input_ = fftwf_alloc_real(kWindowSize);
  // A real transform of 1024 samples yields 513 complex values; the last, at half the sample rate,
  // is not reported.
  output_ = reinterpret_cast<float*>(fftwf_alloc_complex(kBins + 1));
  {
    std::lock_guard lock(plannerMutex());
    // Planning with FFTW_MEASURE overwrites the arrays, so it comes before any data.
    plan_ = fftwf_plan_dft_r2c_1d(kWindowSize, input_, reinterpret_cast<fftwf_complex*>(output_),
                                  FFTW_MEASURE);
  }
  for (int i = 0; i < kWindowSize; ++i) input_[i] = 0.0f;
}

SpectrumAnalyzer::~SpectrumAnalyzer() {
  {
    // Destroying a plan needs the lock as well: in FFTW only execution is thread-safe.
    std::lock_guard lock(plannerMutex());
    fftwf_destroy_plan(plan_);
  }
  fftwf_free(output_);
  fftwf_free(input_);
}

void SpectrumAnalyzer::compute(float* magnitudes, int count) {
  const BlackmanHarris& w = blackmanHarris();
  for (int i = 0; i < kWindowSize; ++i) input_[i] *= w.values[i];
  fftwf_execute(plan_);
  // A sine of amplitude 1 at a bin centre puts half the window's sum into that bin, so 2 / sum
  // brings it to 1.
  const float scale = 2.0f / w.sum;
  const int filled = count < kBins ? count : kBins;
  for (int k = 0; k < filled; ++k) {
    const float re = output_[2 * k];
    const float im = output_[2 * k + 1];
    magnitudes[k] = std::sqrt(re * re + im * im) * scale;
  }
  for (int k = filled; k < count; ++k) magnitudes[k] = 0.0f;
}

}  // namespace orbitone
