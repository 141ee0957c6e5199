#pragma once
// Turning the paths a user chose (in a dialog, or dropped on the window) into song files:
// files by their name (by their content when the name has no extension), song lists (M3U,
// PLS) by the songs they name, folders by the audio files below them, in the order the file
// system lists them. Folders reached twice (through links, or a link loop) are listed once; a
// link to a folder outside the chosen one is not followed (a link to "/" would take in the
// whole file system); folders that cannot be read and links not followed are passed over with
// a warning. Runs on any thread; progress can be
// watched and the scan cancelled from another.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio/SongProblem.h"

namespace orbitone {

struct ScanProgress {
  std::atomic<std::size_t> folders{0};  // folders listed so far
  std::atomic<std::size_t> files{0};    // files seen in them
  std::atomic<std::size_t> found{0};    // songs kept
};

// A chosen path that cannot be a song, and why (in the decoder's words: songProblemText).
struct ScanRefusal {
  std::string path;
  SongProblem problem = SongProblem::None;
  std::string detail;  // the system's words, where a look failed
  // "NAME is empty", "NAME is not a file (a pipe, device or socket)"
  std::string text(const std::string& name) const { return songProblemText(problem, name, detail); }
};

struct ScanResult {
  std::vector<std::string> songs;
  // Chosen files that are not audio files (left out, as the filter is the only rule).
  std::vector<std::string> skipped;
  // Chosen paths that do not exist: refused, and said so.
  std::vector<std::string> missing;
  // Chosen paths that cannot be songs, each with why.
  std::vector<ScanRefusal> refused;
  // "Cannot read folder X: reason" for every folder passed over, "Not following the link X:
  // it leads out of Y" for every link left alone.
  std::vector<std::string> warnings;
  bool cancelled = false;
};

struct ScanRules {
  // True: every depth below a chosen folder; false: only the entries directly in it.
  bool recursive = true;
  // True: a chosen file is a song whatever its name (a folder's files still go by name).
  bool anyChosenFile = false;
  // When not empty, a folder gives only its files with these extensions (the browser's filter
  // the user was looking at); otherwise every audio file.
  std::vector<std::string> folderExtensions;
};

ScanResult scanChosenPaths(const std::vector<std::string>& paths, const ScanRules& rules,
                           ScanProgress* progress = nullptr,
                           const std::atomic<bool>* cancel = nullptr);

}  // namespace orbitone
