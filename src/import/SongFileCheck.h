#pragma once
// What every way a song comes in (a pick, a drop, a second start, the media-player service, a
// control request) finds wrong with a path that cannot be a song, in the decoder's words
// (songProblemText), so the same cause reads the same wherever the path came from.
#include <sys/stat.h>

#include <string>

#include "platform/audio/SongProblem.h"

namespace orbitone {

// Why the entry at `path` cannot be added as a song: SongProblem::None for a regular file with
// something in it; `detail` gets the system's words where the look itself failed. One stat and
// nothing opened, so a pipe or a device never blocks the caller.
SongProblem songFileProblem(const std::string& path, std::string* detail = nullptr);
// The same for an entry already looked at.
SongProblem songFileProblem(const struct stat& status);
// For a look that failed with `error` (an errno).
SongProblem songFileProblemForErrno(int error, std::string* detail = nullptr);

// A path handed in by itself (a control request), made absolute against the app's working
// folder, where a relative one would otherwise be looked for later, somewhere else. "" with
// the whole line in `why` ("Not added: /music/a.mp3 is empty") when it cannot be a song.
std::string songPathFromCaller(const std::string& path, std::string* why);

}  // namespace orbitone
