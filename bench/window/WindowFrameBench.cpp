// The window's frame: UI plus visuals, with a song playing, under whatever display is there
// (run it under xvfb-run -s '-screen 0 1280x720x24' with SDL_AUDIODRIVER=dummy). Reports the
// frame's own work time (the pace-keeping wait left out) and the allocations per frame once the
// song plays and every font is built (steady state: frames 240 to 840).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/WindowApp.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"
#include "support/counting/AllocationCounter.h"

namespace orbitone {
namespace {

constexpr int kWarmFrames = 240;
constexpr int kMeasuredFrames = 600;

class Probe : public WindowProbe {
 public:
  void frameDone(double workMicros) override {
    ++frame_;
    if (frame_ == kWarmFrames) test::startCountingAllocations();
    if (frame_ > kWarmFrames && frame_ <= kWarmFrames + kMeasuredFrames)
      micros.push_back(workMicros);
    if (frame_ == kWarmFrames + kMeasuredFrames) allocations = test::stopCountingAllocations();
  }
  std::vector<double> micros;
  long allocations = -1;

 private:
  int frame_ = 0;
};

void BM_WindowFrame(benchmark::State& state) {
  if (!displayAvailable()) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  for (auto _ : state) {
    test::DataDirScope data;
    const std::string song = data.path() + "/song.mp3";
    test::writeToneMp3(song, 440.0, 30.0);
    AppOptions options;
    options.addPaths = {song};
    options.play = true;
    options.quitAfterFrames = kWarmFrames + kMeasuredFrames + 1;
    Probe probe;
    runWindow(options, &probe);
    std::sort(probe.micros.begin(), probe.micros.end());
    double sum = 0;
    for (double m : probe.micros) sum += m;
    if (!probe.micros.empty()) {
      state.counters["mean_ms"] = sum / probe.micros.size() / 1000.0;
      state.counters["p95_ms"] = probe.micros[probe.micros.size() * 95 / 100] / 1000.0;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(probe.allocations) / kMeasuredFrames;
  }
}
BENCHMARK(BM_WindowFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbitone
