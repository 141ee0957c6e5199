// What one frame of the real screen costs the CPU renderer on one thread, split into the draw
// (ribbons, meshes, bright pass, glow chain) and the composite into YUV planes. The screen plays
// the demo song; each iteration steps it a frame (not timed) and draws that frame. One thread,
// so the figures are CPU time and comparable between builds on a busy machine:
// bench_app --benchmark_filter=CpuFrame
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/CpuRenderer.h"
#include "screen/DemoSong.h"
#include "screen/Screen.h"

namespace orbitone {
namespace {

constexpr double kFps = 24.0;

// A playing screen, stepped a few seconds in so the visuals have something to show.
struct PlayingScreen {
  explicit PlayingScreen(const std::string& folder) {
    DevLog::instance().setEchoToStderr(false);
    std::filesystem::create_directories(folder);
    const std::string song = folder + "/demo.mp3";
    DemoSongOptions demo;
    demo.seconds = 30.0;
    ensureDemoSong(song, demo);
    clip = decodeAudioFile(song, AudioType::MPEG, "demo").clip;
    AudioEngine::Options options;
    options.device = AudioEngine::Device::Headless;
    engine = AudioEngine::create(options);
    engine->attach(runtime);
    input = std::make_unique<Input>(runtime);
    parts = buildScreen(runtime, registry);
    runtime.clock().setSteppedDt(1.0 / kFps);
    runtime.step();
    parts.songSource->setClip(clip);
    parts.songSource->play();
    for (int i = 0; i < 48; ++i) runtime.step();
  }
  ~PlayingScreen() { engine->detach(); }

  Runtime runtime{FrameClock::Mode::Stepped};
  std::shared_ptr<AudioEngine> engine;
  std::unique_ptr<Input> input;
  ControlRegistry registry;
  ScreenParts parts;
  ClipRef clip;
};

void BM_CpuFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const bool composite = state.range(2) != 0;
  PlayingScreen screen((std::filesystem::temp_directory_path() / "orbitone-cpu-frame").string());
  CpuRenderer renderer(1);
  std::vector<std::uint8_t> planes(packedYuvSize(width, height));
  const YuvPlanes out = packedYuvPlanes(planes.data(), width, height);
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The song runs on; start over before it ends so every frame has sound to show.
    if (++frame % 480 == 0) screen.parts.songSource->setTime(0.0f);
    screen.runtime.step();
    if (composite) {
      renderer.renderCameras(screen.runtime, width, height);
      state.ResumeTiming();
      renderer.writeYuv(out);
    } else {
      state.ResumeTiming();
      renderer.renderCameras(screen.runtime, width, height);
    }
  }
  state.SetLabel(composite ? "composite" : "draw");
}

BENCHMARK(BM_CpuFrame)
    ->ArgsProduct({{640}, {480}, {0, 1}})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbitone
