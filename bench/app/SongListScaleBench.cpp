// What a long song list costs the screen: a frame (every component's passes plus the CPU
// renderer's gathering of cameras and ribbons, drawn at a small size so the gathering shows),
// clearing the list and quitting. A frame with 100,000 songs should cost no more than twice a
// frame with none; clearing and quitting should not grow faster than the list.
// bench_app --benchmark_filter=SongList
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/control/ControlRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/CpuRenderer.h"
#include "player/Script.h"
#include "screen/Screen.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

struct ListedScreen {
  explicit ListedScreen(int songs) : runtime(std::make_unique<Runtime>()) {
    DevLog::instance().setEchoToStderr(false);
    parts = buildScreen(*runtime, registry);
    runtime->step();
    for (int i = 0; i < songs; ++i)
      parts.script->AddSong("/music/artist " + std::to_string(i % 97) + "/song " +
                            std::to_string(i) + ".mp3");
    drawHook =
        runtime->addHook(FramePhase::Render, [this] { cpu.renderCameras(*runtime, 64, 36); });
    runtime->stepFrames(3);
  }

  test::DataDirScope data;
  std::unique_ptr<Runtime> runtime;
  ControlRegistry registry;
  ScreenParts parts;
  CpuRenderer cpu{1};
  FrameHook drawHook;
};

void BM_SongListFrame(benchmark::State& state) {
  ListedScreen screen(static_cast<int>(state.range(0)));
  for (auto _ : state) screen.runtime->step();
  state.counters["songs"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SongListFrame)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SongListClear(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = std::make_unique<ListedScreen>(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    screen->parts.script->ClearAllSongs();
    screen->runtime->step();
    state.PauseTiming();
    if (screen->runtime->root().findPath("Canvas/Playlist/Songs")->childCount() != 0)
      state.SkipWithError("songs left after the clear");
    screen.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SongListClear)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SongListQuit(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = std::make_unique<ListedScreen>(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    screen->drawHook.reset();
    screen->runtime.reset();
    state.PauseTiming();
    screen.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SongListQuit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace orbitone
