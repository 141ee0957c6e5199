#pragma once
// Reads a recorded file back with libavformat/libavcodec, for checking what the recorders wrote.
#include <cstdint>
#include <string>
#include <vector>

namespace orbitone::test {

struct ProbedTrack {
  std::string codec;  // "h264", "aac"
  int width = 0;
  int height = 0;
  double frameRate = 0.0;  // average, from the container
  int sampleRate = 0;
  int channels = 0;
  std::int64_t bitRate = 0;
  double durationSeconds = 0.0;       // from the packets: last end minus first start
  std::vector<double> keyframeTimes;  // seconds, video only
  int packets = 0;
};

struct ProbedFile {
  bool opened = false;
  std::string error;
  std::vector<ProbedTrack> tracks;
  const ProbedTrack* find(const std::string& codec) const;
};

ProbedFile probeMedia(const std::string& path);

// Every audio sample of the first audio track, decoded, as interleaved floats.
std::vector<float> decodeAudio(const std::string& path, int* channels, int* sampleRate);

// The `index`th decoded picture of the first video track as top-down RGBA; empty when missing.
std::vector<std::uint8_t> decodeVideoFrame(const std::string& path, int index, int* width,
                                           int* height);

// The mean luma (0..255, every fourth pixel of every fourth row) of each decoded picture of
// the first video track, in order, with each picture's time in seconds.
struct FrameLuma {
  double seconds = 0.0;
  double mean = 0.0;
};
std::vector<FrameLuma> decodeFrameLumas(const std::string& path);

}  // namespace orbitone::test
