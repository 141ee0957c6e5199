#pragma once
// Rewrites an Ogg Vorbis file so its setup header declares many more modes (64, the most the
// format allows) than an encoder writes: the sound is unchanged, every audio packet only
// spends more bits on its mode number. FFmpeg's Ogg reader refuses such a file, libvorbis
// plays it.
#include <string>

namespace orbitone::test {

// False (with a test failure) if `from` is not an Ogg Vorbis file of two modes.
bool rewriteVorbisWithModes(const std::string& from, const std::string& to, int modes = 64);

}  // namespace orbitone::test
