#pragma once
// Writes real MP3 files for the player's tests: a sine tone encoded with libavcodec's MP3
// encoder, so the player decodes exactly what a user's file would give it.
#include <string>

namespace orbitone::test {

struct ToneSpec {
  double frequency = 1000.0;  // Hz
  double seconds = 1.0;
  int sampleRate = 48000;
  int channels = 2;
  float amplitude = 0.5f;
};

// Encodes the tone to `path`; throws std::runtime_error when FFmpeg refuses.
void writeToneMp3(const std::string& path, const ToneSpec& spec);

}  // namespace orbitone::test
