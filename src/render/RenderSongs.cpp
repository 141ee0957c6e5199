#include "render/RenderSongs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioProbe.h"
#include "platform/audio/FileUrl.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "render/RenderCommand.h"
#include "screen/DemoSong.h"

namespace orbitone {

namespace stdfs = std::filesystem;

namespace {

// Checks each song up front (its container and its first sound, not the whole file), so that
// a song that cannot be read is reported at once and the others still render; the player then
// decodes each song once, as it plays it.
std::vector<ReadableSong> readableSongs(const std::vector<std::string>& songs) {
  std::vector<ReadableSong> out;
  for (const std::string& song : songs) {
    std::string why;
    std::string path = fs::absolutePath(song, &why);
    if (path.empty()) {
      std::fprintf(stderr, "orbitone: cannot read %s: %s (skipped)\n", song.c_str(), why.c_str());
      continue;
    }
    // The probe refuses what is missing or not a regular file in the decoder's own words.
    const AudioProbe probe = probeAudioFile(path, audioTypeForName(path));
    if (!probe.readable) {
      std::fprintf(stderr, "orbitone: %s (skipped %s)\n", probe.error.c_str(), song.c_str());
      continue;
    }
    out.push_back({path, fs::fileName(path), probe.seconds, probe.sampleRate});
  }
  return out;
}

// The song list holds each file name once; a later song of the same name (from another folder,
// or given twice) plays through a link in the scratch folder named "NAME (2).mp3", so every
// song given is played. Returns why a link could not be made, or "".
std::string giveUniqueNames(std::vector<ReadableSong>& songs, const std::string& scratch) {
  std::set<std::string> taken;
  const stdfs::path links = stdfs::path(scratch) / "songs";
  for (ReadableSong& song : songs) {
    if (taken.insert(song.name).second) continue;
    const stdfs::path original(song.name);
    for (int n = 2;; ++n) {
      std::string name =
          original.stem().string() + " (" + std::to_string(n) + ")" + original.extension().string();
      if (!taken.insert(name).second) continue;
      std::error_code ec;
      stdfs::create_directories(links, ec);
      stdfs::create_symlink(song.path, links / name, ec);
      if (ec) return "cannot link " + song.path + " into " + links.string() + ": " + ec.message();
      song.path = (links / name).string();
      song.name = name;
      break;
    }
  }
  return "";
}

}  // namespace

std::optional<RenderPlaylist> gatherRenderSongs(const RenderOptions& options,
                                                const std::string& scratch) {
  std::vector<std::string> songs = options.songs;
  if (songs.empty()) {
    std::string demo = DataFolders::join(DataFolders::persistent(), "orbitone-demo.mp3");
    DemoSongOptions demoOptions;
    demoOptions.seconds = options.demoSeconds;
    if (std::string error = ensureDemoSong(demo, demoOptions); !error.empty()) {
      std::fprintf(stderr, "orbitone: cannot make the demo song: %s\n", error.c_str());
      return std::nullopt;
    }
    songs.push_back(demo);
  }
  RenderPlaylist playlist;
  playlist.songs = readableSongs(songs);
  if (playlist.songs.empty()) {
    std::fprintf(stderr, "orbitone: no song could be read; nothing rendered\n");
    return std::nullopt;
  }
  if (const std::string error = giveUniqueNames(playlist.songs, scratch); !error.empty()) {
    std::fprintf(stderr, "orbitone: %s\n", error.c_str());
    return std::nullopt;
  }
  for (const ReadableSong& song : playlist.songs) playlist.totalSeconds += song.seconds;
  return playlist;
}

MediaTags renderTags(const std::vector<ReadableSong>& songs, const std::string& title) {
  MediaTags tags;
  std::vector<std::string> artists;
  for (const ReadableSong& song : songs) {
    MediaTags own = readMediaTags(song.path);
    if (own.title.empty()) own.title = stdfs::path(song.name).stem().string();
    if (!tags.title.empty()) tags.title += " / ";
    tags.title += own.title;
    if (!own.artist.empty() &&
        std::find(artists.begin(), artists.end(), own.artist) == artists.end())
      artists.push_back(own.artist);
  }
  if (!title.empty()) tags.title = title;
  for (const std::string& artist : artists)
    tags.artist += (tags.artist.empty() ? "" : ", ") + artist;
  return tags;
}

}  // namespace orbitone
