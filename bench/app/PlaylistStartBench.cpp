// Start-up with a large playlist: the screen's first frame reads the playlist file and makes a
// song entry for every line, refusing repeated file names.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/control/ControlRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/storage/FileSystem.h"
#include "player/Playlist.h"
#include "player/Script.h"
#include "screen/Screen.h"
#include "support/TempDir.h"

namespace {

void BM_StartUpWithPlaylistOf(benchmark::State& state) {
  orbitone::DevLog::instance().setEchoToStderr(false);
  orbitone::test::DataDirScope data;
  const auto entries = static_cast<int>(state.range(0));
  std::string text;
  for (int i = 0; i < entries; ++i)
    text += "/music/artist " + std::to_string(i % 97) + "/song " + std::to_string(i) + ".mp3\n";
  orbitone::fs::createFolder(orbitone::Playlist::Folder());
  orbitone::fs::writeTextAtomically(orbitone::Playlist::Folder() + "Music_playlist.playlist", text);

  for (auto _ : state) {
    state.PauseTiming();
    auto runtime = std::make_unique<orbitone::Runtime>();
    orbitone::ControlRegistry registry;
    orbitone::ScreenParts parts = orbitone::buildScreen(*runtime, registry);
    state.ResumeTiming();
    runtime->step();  // start-up: the playlists are read here
    state.PauseTiming();
    if (parts.script->_currentPlayList.TotalSongs() != entries)
      state.SkipWithError("not every entry was listed");
    runtime.reset();
    state.ResumeTiming();
  }
  state.counters["entries"] = entries;
}

BENCHMARK(BM_StartUpWithPlaylistOf)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
