/*
 * Turns two 512-bin spectra into band levels between 0 and 1. The bin tables are built once on
 * first use, then each frame reduces the bins to raw bands, lets the buffers follow them and
 * normalises both, in that order.
 */
#include "analysis/BandReduction.h"

#include <algorithm>

namespace orbitone {

const std::array<BandBins, kCoarseBands>& coarseBandBins() {
  static const std::array<BandBins, kCoarseBands> bands = [] {
    std::array<BandBins, kCoarseBands> out{};
    int first = 0;
    for (int b = 0; b < kCoarseBands; ++b) {
      // Counts run 2, 4, 8 up to 256, which add up to 510; with the two extra bins the last band
      // is {254, 258} and ends at 512.
      int count = 2 << b;
      // The doubling stops two bins short of the spectrum's end; the last band takes them.
      if (b == kCoarseBands - 1) count += 2;
      out[b] = {first, count};
      first += count;
    }
    return out;
  }();
  return bands;
}

const std::array<BandBins, kFineBands>& fineBandBins() {
  static const std::array<BandBins, kFineBands> bands = [] {
    std::array<BandBins, kFineBands> out{};
    int first = 0;
    int count = 1;
    int power = 0;
    for (int b = 0; b < kFineBands; ++b) {
      // Bands 0 to 31 hold one bin each, then groups of eight hold 2, 4, 6 and 16 bins, so the
      // table covers bins 0 to 255. The shift must use the old power, before it is raised.
      if (b == 16 || b == 32 || b == 40 || b == 48 || b == 56) {
        count = 1 << power;
        if (power == 3) count -= 2;
        ++power;
      }
      out[b] = {first, count};
      first += count;
    }
    return out;
  }();
  return bands;
}

void reduceToBands(const SpectrumBins& left, const SpectrumBins& right, BandChannels channels,
                   const BandBins* bands, std::size_t bandCount, float factor, float* raw) {
  for (std::size_t b = 0; b < bandCount; ++b) {
    const int end = bands[b].first + bands[b].count;
    float sum = 0.0f;
    for (int k = bands[b].first; k < end; ++k) {
      float s = 0.0f;
      switch (channels) {
        case BandChannels::Stereo:
          s = left[k] + right[k];
          break;
        case BandChannels::Left:
          s = left[k];
          break;
        case BandChannels::Right:
          s = right[k];
          break;
      }
      // Bin k weighs k + 1: with 1.0 in both bins of {0, 2}, Left and factor 10, the result is 10
      // * (1 + 2) / 2 = 15.
      sum += s * static_cast<float>(k + 1);
    }
    raw[b] = factor * sum / static_cast<float>(end);
  }
}

void fallBuffers(const float* raw, float* buffer, float* decrease, std::size_t count) {
  for (std::size_t b = 0; b < count; ++b) {
    // After a jump the two are equal, so the next test fails and a rising band does not also fall
    // in that frame.
    if (raw[b] > buffer[b]) buffer[b] = raw[b];
    if (raw[b] < buffer[b] && raw[b] > 0.0f) {
      // A buffer at 0.9 over a raw 0.1 drops by 0.1 to 0.8.
      decrease[b] = (buffer[b] - raw[b]) * 0.125f;
      buffer[b] -= decrease[b];
    }
  }
}

void normaliseBands(const float* raw, const float* buffer, float* highest, float* band,
                    float* bandBuffer, std::size_t count) {
  for (std::size_t b = 0; b < count; ++b) {
    // The maximum is raised before dividing, so a new loudest value reads exactly 1. The clamp
    // still matters for a buffer left above a maximum that was since set lower.
    if (raw[b] > highest[b]) highest[b] = raw[b];
    band[b] = std::clamp(divideOrZero(raw[b], highest[b]), 0.0f, 1.0f);
    bandBuffer[b] = std::clamp(divideOrZero(buffer[b], highest[b]), 0.0f, 1.0f);
  }
}

}  // namespace orbitone
