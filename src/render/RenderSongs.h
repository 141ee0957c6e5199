#pragma once
// The songs a render plays: checked up front, each under a name of its own in the song list,
// and the tags the finished file gets from them.
#include <optional>
#include <string>
#include <vector>

#include "platform/media/MediaTagReader.h"

namespace orbitone {

struct RenderOptions;

struct ReadableSong {
  std::string path;  // what the player is given: the file, or a link to it under a free name
  std::string name;
  double seconds;
  int sampleRate = 0;  // 0 when not known
};

struct RenderPlaylist {
  std::vector<ReadableSong> songs;
  double totalSeconds = 0.0;
};

// The songs given (the built-in demo song, made in the data folder, when none is), the ones that
// cannot be read reported and skipped. Links for repeated names go under `scratch`. Nothing when
// no song is left; the reason is printed.
std::optional<RenderPlaylist> gatherRenderSongs(const RenderOptions& options,
                                                const std::string& scratch);

// The file is named after its songs: the title given, else the songs' titles (their file names
// when untagged) joined; the artists, each once.
MediaTags renderTags(const std::vector<ReadableSong>& songs, const std::string& title);

}  // namespace orbitone
