#pragma once
// What every way a song comes in (a pick, a drop, a second start, the media-player service, a
// control request) says about a path that cannot be a song, in the same plain words.
#include <sys/stat.h>

#include <string>

namespace orbitone {

// Why the entry at `path` cannot be added as a song, worded to follow the path ("is empty",
// "is a named pipe", "does not exist"); "" for a regular file with something in it. One look
// at the entry and nothing opened, so a pipe or a device never blocks the caller.
std::string whyNotASongFile(const std::string& path);
// The same for an entry already looked at.
std::string whyNotASongFile(const struct stat& status);
// For a look that failed with `error` (an errno).
std::string whyUnreachable(int error);

// A path handed in by itself (a control request), made absolute against the app's working
// folder, where a relative one would otherwise be looked for later, somewhere else. "" with
// the whole sentence in `why` ("Cannot add x.mp3: it is empty") when it cannot be a song.
std::string songPathFromCaller(const std::string& path, std::string* why);

}  // namespace orbitone
