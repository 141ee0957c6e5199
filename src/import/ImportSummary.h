#pragma once
// The one plain line an import ends with when some of what the user chose was not added: how
// many, why, and the first few names. The log keeps its line per song besides; this is what
// the window shows.
#include <string>
#include <vector>

namespace orbitone {

struct NotAdded {
  std::vector<std::string> sameName;  // file names already in the list
  std::vector<std::string> notAudio;  // chosen files of no kind the player reads
  std::vector<std::string> missing;   // chosen paths that do not exist
  std::vector<std::string> unusable;  // "NAME is empty", "NAME is not a file (a pipe, ...)"
  bool empty() const {
    return sameName.empty() && notAudio.empty() && missing.empty() && unusable.empty();
  }
};

// "" when nothing was refused; else, for example, "58 songs were not added: the list already
// has a song with the same file name (01 - Intro.flac, 02 - Home.flac, ... and 53 more)".
std::string notAddedSummary(const NotAdded& refused);

}  // namespace orbitone
