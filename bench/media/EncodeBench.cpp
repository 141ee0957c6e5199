// Encoding speed of the MP4 recorder: 10 s of changing frames with a tone, fed as fast as the
// encoder takes them. "realtime" is recorded seconds per wall-clock second: at 1 or more a
// recording of that size keeps up on this machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "../../tests/platform/media/SignalFixtures.h"
#include "platform/media/MovieRecorder.h"
#include "support/TempDir.h"

extern "C" {
#include <libavutil/log.h>
}

namespace orbitone {
namespace {

constexpr double kSeconds = 10.0;
constexpr int kFps = 24;

void encodeOnly(benchmark::State& state) {
  av_log_set_level(AV_LOG_ERROR);
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int bitRate = static_cast<int>(state.range(2));
  // Frames are painted up front so the timing is the recorder's alone.
  std::vector<std::vector<std::uint8_t>> frames(8);
  for (int i = 0; i < 8; ++i) test::paintFrame(frames[i], width, height, i * 11);
  std::vector<float> tone;
  test::fillTone(tone, 2000, 2, 48000, 0, {440.0, 660.0}, 0.4f);
  test::TempDir dir("bench-media");
  for (auto _ : state) {
    MovieRecorder recorder(dir.file("bench.mp4"), width, height, float(kFps), 48000, 2, bitRate, 2,
                           128000);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSeconds * kFps; ++i) {
      while (recorder.queuedFrames() + 1 >= recorder.frameBacklogCapacity())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      recorder.addAudio(tone.data(), 2000, 2, double(i) / kFps);
      recorder.addFrame(frames[i % 8].data(), width * 4, double(i) / kFps);
    }
    auto result = recorder.finish();
    while (!result->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(wall);
    state.counters["realtime"] = kSeconds / wall;
    state.counters["dropped"] = static_cast<double>(recorder.droppedFrames());
    if (!result->succeeded()) state.SkipWithError(result->error().c_str());
  }
}

BENCHMARK(encodeOnly)
    ->Args({640, 480, 1000000})
    ->Args({1920, 1080, 8000000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace orbitone
