#pragma once
// Which names the imports take as songs: the extensions of every audio kind the player reads,
// in any letter case.
#include <string>
#include <string_view>
#include <vector>

namespace orbitone {

// ".mp3", ".flac", ".ogg", ".oga", ".opus", ".m4a", ".aac", ".wav", ".aiff", ".aif".
const std::vector<std::string>& audioExtensions();
bool isAudioFileName(std::string_view path);

}  // namespace orbitone
