#pragma once
// Encodes PCM to an MP3 file (libmp3lame through libavcodec): the built-in demo song and the
// tests' fixtures are written this way.
#include <string>
#include <vector>

namespace orbitone {

// Writes interleaved float PCM as an MP3 file. Returns an empty string on success, else the
// reason. The last frame may be short; the file ends on the last sample given.
std::string writeMp3File(const std::string& path, const std::vector<float>& interleaved,
                         int channels, int sampleRate, int bitRate = 192000);

}  // namespace orbitone
