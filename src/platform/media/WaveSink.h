#pragma once
// 16-bit PCM RIFF/WAVE: a 44-byte header whose sizes are filled in at close, then interleaved
// little-endian samples, each float x 32767 truncated toward zero.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/media/EncodingSink.h"

extern "C" {
struct SwrContext;
}

namespace orbitone {

class WaveSink final : public EncodingSink {
 public:
  explicit WaveSink(const RecordingFormat& format);
  ~WaveSink() override;

  void open(const std::string& path) override;
  void writeAudio(const float* interleaved, int frames, int sourceRate,
                  double startSeconds) override;
  void writeFrame(const std::uint8_t*, std::int64_t) override {}
  void close() override;
  void abandon() noexcept override;

  // The 44-byte header for `dataBytes` bytes of samples.
  static std::vector<std::uint8_t> header(int sampleRate, int channels, std::uint32_t dataBytes);
  // Float sample to 16-bit PCM. Out-of-range input is clamped first: a mix that overshoots
  // full scale would otherwise wrap round to the opposite sign.
  static std::int16_t toPcm16(float sample) {
    const float clamped = sample > 1.0f ? 1.0f : (sample < -1.0f ? -1.0f : sample);
    return static_cast<std::int16_t>(clamped * 32767.0f);
  }

 private:
  void writePcm(const float* interleaved, std::size_t samples);
  void resample(const float* interleaved, int frames, int sourceRate);

  RecordingFormat format_;
  std::string path_;
  std::FILE* file_ = nullptr;
  std::uint64_t dataBytes_ = 0;
  bool warnedFull_ = false;
  std::vector<std::int16_t> pcm_;
  std::vector<float> converted_;
  SwrContext* resampler_ = nullptr;
  int resamplerSourceRate_ = 0;
};

}  // namespace orbitone
