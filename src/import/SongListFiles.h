#pragma once
// Reading the song lists other players write: M3U and M3U8 (one entry a line, "#" lines are
// notes) and PLS ("FileN=" entries in the order of N). An entry may be a path, relative to the
// list's own folder or absolute, or a "file://" address; other addresses (streams) are left out.
#include <string>
#include <vector>

namespace orbitone {

struct SongListRead {
  std::vector<std::string> paths;  // absolute, in the list's order
  // Entries that are not files on this computer ("http://..."), as written.
  std::vector<std::string> notFiles;
  std::string error;  // set when the list itself cannot be read
};

SongListRead readSongListFile(const std::string& listPath);

}  // namespace orbitone
