// The playlist file reader: any bytes in a stored playlist file, read at start-up the way the
// player reads them (split into lines, each line handed on as a song path).
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzScratch.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "player/Playlist.h"
#include "player/Song.h"

namespace {

// Keeps the songs as the player's list does: one per file name.
class ListSink : public orbitone::SongSink {
 public:
  void AddSong(const std::string& path) override {
    auto song = std::make_shared<orbitone::Song>(path);
    if (list.AddSong(song)) {
      (void)song->GetName();
      (void)song->GetSavePath();
    }
  }
  orbitone::Playlist list{"fuzzed"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbitone;
  static const bool ready = [] {
    DataFolders::setDataDir(fuzz::scratchFolder());
    fs::createFolder(Playlist::Folder());
    return true;
  }();
  (void)ready;
  const std::string content(reinterpret_cast<const char*>(data), size);
  Playlist stored("fuzzed");
  {
    std::ofstream out(stored.FilePath(), std::ios::binary | std::ios::trunc);
    out << content;
  }
  ListSink sink;
  for (const Playlist& playlist : Playlist::LoadPlaylists()) playlist.Load(sink);
  // Saving what was read and reading it back gives the same songs.
  fs::remove(stored.FilePath());
  sink.list.SetName("fuzzed");
  sink.list.Save();
  ListSink again;
  stored.Load(again);
  if (again.list.TotalSongs() != sink.list.TotalSongs()) __builtin_trap();
  return 0;
}
