// One analyser frame: two 512-bin spectrum reads, both band reductions, buffers, normalisation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "analysis/AudioPeer.h"
#include "platform/core/Runtime.h"

namespace orbitone {
namespace {

// A spectrum that changes every frame so the buffers keep falling and rising. The values are
// precomputed so the figure measures the analyser, not the source.
class MovingSpectrum : public SpectrumSource {
 public:
  MovingSpectrum() {
    for (int k = 0; k < kTable; ++k)
      table_[k] = 0.5f + 0.5f * std::sin(0.05f * static_cast<float>(k));
  }
  void readSpectrum(float* out, int count, int channel) override {
    const int offset = (frame_ * 7 + channel * 13) % (kTable - kSpectrumBins);
    std::copy_n(table_ + offset, std::min(count, kSpectrumBins), out);
    if (channel == 1) ++frame_;
  }
  bool hasClip() const override { return true; }

 private:
  static constexpr int kTable = 2048;
  float table_[kTable];
  int frame_ = 0;
};

void BM_AudioPeerFrame(benchmark::State& state) {
  Runtime runtime;
  MovingSpectrum source;
  AudioPeer* peer = runtime.createObject("Peer")->add<AudioPeer>();
  peer->_audioSource = &source;
  runtime.step();
  for (auto _ : state) {
    runtime.step();
    benchmark::DoNotOptimize(peer->_AmplitudeBuffer);
  }
}
BENCHMARK(BM_AudioPeerFrame);

}  // namespace
}  // namespace orbitone
