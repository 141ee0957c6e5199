#pragma once
// Why a song cannot play, in the words its row in the list shows.
#include <string>

namespace orbitone {

inline constexpr const char* kSongGone = "The file is gone";
inline constexpr const char* kSongNotReadable =
    "The file cannot be opened: no permission to read it";
inline constexpr const char* kSongHoldsNoAudio = "This file holds no audio we can read";

// For a song that failed to load: the file has gone, cannot be opened, or holds nothing the
// decoder reads. Looks at the file system, so it is for a failure, not for every frame.
std::string plainSongTrouble(const std::string& path);

}  // namespace orbitone
