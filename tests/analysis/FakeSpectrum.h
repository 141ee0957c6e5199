#pragma once
// A spectrum source whose bins the test sets directly, one array per channel.
#include <algorithm>
#include <cstdint>

#include "analysis/BandReduction.h"
#include "platform/audio/SpectrumSource.h"

namespace orbitone::test {

class FakeSpectrum : public SpectrumSource {
 public:
  void readSpectrum(float* out, int count, int channel) override {
    const SpectrumBins& bins = channel == 0 ? left : right;
    std::copy_n(bins.begin(), std::min(count, kSpectrumBins), out);
    ++reads;
  }
  bool hasClip() const override { return clip; }
  const void* clipIdentity() const override {
    return clip ? reinterpret_cast<const void*>(static_cast<std::uintptr_t>(song)) : nullptr;
  }

  void silence() {
    left.fill(0.0f);
    right.fill(0.0f);
  }
  void setBoth(int bin, float value) {
    left[bin] = value;
    right[bin] = value;
  }

  SpectrumBins left{};
  SpectrumBins right{};
  bool clip = true;
  int song = 1;  // which clip is on: another number is another song
  int reads = 0;
};

}  // namespace orbitone::test
