#pragma once
// Encodes interleaved float PCM into an audio file with one of FFmpeg's encoders: the built-in
// demo song is written this way, and the tests write every kind of file the player reads with it.
#include <string>
#include <vector>

namespace orbitone {

struct AudioFileEncoding {
  const char* container;  // FFmpeg muxer name ("mp3", "flac", "ogg", "ipod", ...)
  const char* encoder;    // FFmpeg encoder name ("libmp3lame", "flac", "aac", ...)
  int bitRate = 128000;
  // > 0 asks for variable bit rate at this quality instead of `bitRate`.
  int quality = 0;
  // "key=value" options for the container ("write_xing=0": an MP3 without its frame count).
  std::vector<std::string> muxerOptions = {};
};

// Returns an empty string on success, else the reason. The file ends on the last sample given:
// a short last frame is sent as it is where the encoder takes one, else padded with silence.
std::string writeAudioFile(const std::string& path, const AudioFileEncoding& encoding,
                           const std::vector<float>& interleaved, int channels, int sampleRate);

}  // namespace orbitone
