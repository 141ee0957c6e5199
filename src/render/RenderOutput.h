#pragma once
// Where a render's finished file goes, and what it holds.
#include <string>

namespace orbitone {

// Why `output` cannot be written ("" when it can): anything there that is not a regular file
// (a folder, a device, a named pipe, a symbolic link: never replaced), or a file that is
// already there while `replace` is off.
std::string refusedOutput(const std::string& output, bool replace);

// Moves the finished recording to `output`. Within one file system this is a rename; across
// file systems the file is copied to a hidden file beside `output` and renamed into place, so a
// copy that fails (a full disk) leaves neither a partial output nor a clobbered old one.
// Returns why it failed, or "".
std::string placeOutput(const std::string& recording, const std::string& output, bool replace);

// The playing time of a media file as its container states it; negative when unreadable.
double mediaSeconds(const std::string& path);

}  // namespace orbitone
