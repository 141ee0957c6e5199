#pragma once
// Audio files of every kind the player reads, encoded at test time with FFmpeg's encoders so
// no binary fixture is committed.
#include <string>
#include <vector>

namespace orbitone::test {

struct EncodedKind {
  const char* label;      // for failure messages
  const char* container;  // FFmpeg muxer name ("flac", "ogg", "ipod", ...)
  const char* encoder;    // FFmpeg encoder name ("flac", "libvorbis", "aac", ...)
  const char* extension;  // ".flac"
  int sampleRate;         // a rate the encoder takes
};

// FLAC, Ogg Vorbis, Opus, AAC in M4A, WAV and AIFF.
const std::vector<EncodedKind>& everyReadableKind();

// Encodes interleaved float samples. `muxerOptions` are "key=value" pairs for the container
// (for example "write_xing=0" for an MP3 without its frame-count header). `quality` > 0 asks
// for variable bit rate at that quality instead of `bitRate`. Returns false (with a test
// failure) if encoding fails.
bool writeEncoded(const std::string& path, const char* container, const char* encoder,
                  const std::vector<float>& interleaved, int channels, int sampleRate,
                  int bitRate = 128000, const std::vector<std::string>& muxerOptions = {},
                  int quality = 0);

}  // namespace orbitone::test
