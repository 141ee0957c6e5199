#pragma once
// Which of the paths a user hands over (dropped on the window, chosen in a dialog) are MP3
// files: a file by its name, a folder by every MP3 file anywhere below it.
#include <string>
#include <string_view>
#include <vector>

namespace orbitone {

// True when the name ends with ".mp3" in any letter case ("a.MP3" too).
bool hasMp3Extension(std::string_view path);

// `path` itself when it is a file with an MP3 name; for a folder, every such file below it at
// any depth, sorted by path so a drop adds its songs in the same order every time. Folders that
// cannot be read are passed over; links to folders are not followed, so a link loop ends.
// Nothing (empty) for anything else, including a path that does not exist.
std::vector<std::string> collectMp3Files(const std::string& path);

}  // namespace orbitone
