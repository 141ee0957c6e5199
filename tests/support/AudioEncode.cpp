/*
 * Supplies the table of formats the tests encode to, and turns float samples into a file of a
 * given format through writeAudioFile, reporting an encoder error as a test failure.
 */
#include "support/AudioEncode.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioFileWriter.h"

namespace orbitone::test {

const std::vector<EncodedKind>& everyReadableKind() {
  // Built once on the first call, so the returned reference stays valid for later callers.
  static const std::vector<EncodedKind> kinds = {
      {"FLAC", "flac", "flac", ".flac", 44100},   {"Ogg Vorbis", "ogg", "libvorbis", ".ogg", 44100},
      {"Opus", "ogg", "libopus", ".opus", 48000}, {"AAC in M4A", "ipod", "aac", ".m4a", 44100},
      {"WAV", "wav", "pcm_s16le", ".wav", 22050}, {"AIFF", "aiff", "pcm_s16be", ".aiff", 32000},
  };
  return kinds;
}

bool writeEncoded(const std::string& path, const char* container, const char* encoder,
                  const std::vector<float>& interleaved, int channels, int sampleRate, int bitRate,
                  const std::vector<std::string>& muxerOptions, int quality) {
  AudioFileEncoding encoding{container, encoder, bitRate, quality, muxerOptions};
  const std::string error = writeAudioFile(path, encoding, interleaved, channels, sampleRate);
  // ADD_FAILURE records the error without leaving the function, so the caller still gets false and
  // decides whether to go on.
  if (!error.empty()) ADD_FAILURE() << error;
  return error.empty();
}

}  // namespace orbitone::test
