// Importing a large music folder and reading the tags of its songs.
//   BM_ImportFolder: a tree of 10,000 files (2,000 of them audio) 8 levels deep, chosen as one
//     folder: the search, every song handed to the real controller (song entries included)
//     and the playlist saved. Budget: 1 s.
//   BM_ReadTags: the tags and lengths of 2,000 real MP3 files, one thread. Budget: 1 s.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "import/FolderScan.h"
#include "import/SongHandOver.h"
#include "platform/audio/AudioTags.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/storage/DataFolders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "player/Script.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace {

namespace stdfs = std::filesystem;
using namespace orbitone;

constexpr int kFiles = 10000;
constexpr int kAudio = 2000;
constexpr int kDepth = 8;

// Folders of 25 files each, in chains 8 deep; every fifth file is audio.
void buildTree(const std::string& root, const std::string& audioSource) {
  const char* kinds[] = {".txt", ".jpg", ".nfo", ".cue"};
  int made = 0;
  for (int chain = 0; made < kFiles; ++chain) {
    std::string folder = root + "/artist" + std::to_string(chain);
    for (int level = 0; level < kDepth && made < kFiles; ++level) {
      folder += "/d" + std::to_string(level);
      stdfs::create_directories(folder);
      for (int i = 0; i < 25 && made < kFiles; ++i, ++made) {
        const bool audio = made % (kFiles / kAudio) == 0;
        const std::string name = folder + "/f" + std::to_string(made) +
                                 (audio ? std::string(".mp3") : std::string(kinds[made % 4]));
        if (audio && !audioSource.empty())
          stdfs::copy_file(audioSource, name);
        else
          std::ofstream(name) << "x";
      }
    }
  }
}

void BM_ImportFolder(benchmark::State& state) {
  DevLog::instance().setEchoToStderr(false);
  test::TempDir tree{"import-bench"};
  buildTree(tree.path(), "");
  for (auto _ : state) {
    state.PauseTiming();
    test::DataDirScope data;
    Runtime runtime;
    SceneObject* list = runtime.createObject("Songs");
    SceneObject* entry = runtime.createObject("SongButton");
    entry->add<Button>();
    runtime.createObject("Text", entry)->add<Label>("Song");
    Script* player = runtime.createObject("Player")->add<Script>();
    player->currentSongs = list;
    player->songButton = entry;
    runtime.stepFrames(1);
    state.ResumeTiming();

    const ScanResult found = scanChosenPaths({tree.path()}, {});
    handSongsOver(*player, found, false);
    savePlaylistReported(*player);
    if (player->_songsList.size() != static_cast<std::size_t>(kAudio))
      state.SkipWithError("wrong number of songs");
  }
}
BENCHMARK(BM_ImportFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadTags(benchmark::State& state) {
  test::TempDir dir{"tags-bench"};
  const std::string source = dir.file("source.mp3");
  const std::string command =
      "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=duration=30 -b:a 128k "
      "-metadata title=Tone -metadata artist=Artist -metadata album=Album '" +
      source + "'";
  if (std::system(command.c_str()) != 0) {
    state.SkipWithError("ffmpeg could not write the song");
    return;
  }
  std::vector<std::string> paths;
  for (int i = 0; i < kAudio; ++i) {
    paths.push_back(dir.file("s" + std::to_string(i) + ".mp3"));
    stdfs::copy_file(source, paths.back());
  }
  for (auto _ : state) {
    std::size_t titled = 0;
    for (const std::string& path : paths)
      if (auto tags = readAudioTags(path); tags && !tags->title.empty()) ++titled;
    if (titled != paths.size()) state.SkipWithError("a song without its title");
  }
}
BENCHMARK(BM_ReadTags)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
