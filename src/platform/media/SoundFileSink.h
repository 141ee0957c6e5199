#pragma once
// The mix alone into a sound file, the kind chosen by the file's extension: ".m4a" AAC in MP4,
// ".wav" 16-bit PCM, ".flac" FLAC, ".mp3" MP3. No picture track.
#include <memory>
#include <string>

#include "platform/media/EncodingSink.h"

namespace orbitone {

class SoundFileSink final : public EncodingSink {
 public:
  // The extensions it writes, lower case with the dot; empty when `path` has none of them.
  static std::string kindOf(const std::string& path);

  explicit SoundFileSink(const RecordingFormat& format);
  ~SoundFileSink() override;

  void open(const std::string& path) override;
  void writeAudio(const float* interleaved, int frames, int sourceRate,
                  double startSeconds) override;
  void writeFrame(const std::uint8_t*, std::int64_t) override {}
  void setTags(const MediaTags& tags) override;
  void close() override;
  void abandon() noexcept override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orbitone
