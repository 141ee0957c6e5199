#pragma once
// Magnitude spectrum of a 1024-sample block: Blackman-Harris window, real FFT (FFTW, single
// precision, planned once per analyser), 512 magnitudes from 0 Hz up to half the sample rate.
// A full-scale sine at a bin centre reads 1.0. Nothing is allocated after construction.

typedef struct fftwf_plan_s* fftwf_plan;

namespace orbitone {

class SpectrumAnalyzer {
 public:
  static constexpr int kWindowSize = 1024;
  static constexpr int kBins = kWindowSize / 2;

  SpectrumAnalyzer();
  ~SpectrumAnalyzer();
  SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
  SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

  // The block to analyse: fill kWindowSize samples, oldest first, then call compute().
  float* input() { return input_; }
  // Writes min(count, kBins) magnitudes and zeros any further entries.
  void compute(float* magnitudes, int count);

  static const float* window();

 private:
  float* input_;
  float* output_;  // kBins + 1 complex values
  fftwf_plan plan_;
};

}  // namespace orbitone
