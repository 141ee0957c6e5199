#pragma once
// H.264 (libx264) and AAC (FFmpeg's own encoder) into an MP4 file. While recording the file is
// fragmented, so whatever was written before a crash or a kill still plays up to the last
// fragment; close() then rewrites it as a plain MP4 with its index at the front, which every
// player and browser opens and seeks.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/EncodingSink.h"

namespace orbitone {

class MovieSink final : public EncodingSink {
 public:
  explicit MovieSink(const RecordingFormat& format);
  ~MovieSink() override;

  void open(const std::string& path) override;
  void writeAudio(const float* interleaved, int frames, int sourceRate,
                  double startSeconds) override;
  void writeFrame(const std::uint8_t* rgba, std::int64_t slot) override;
  void writeYuvFrame(const std::uint8_t* planes, std::int64_t slot) override;
  void setTags(const MediaTags& tags) override;
  void close() override;
  void abandon() noexcept override;

  // Offline renders: FFmpeg's fast AAC coder instead of its default (a fraction of the time, near
  // its quality). Read when a sink opens; the app's real-time recordings keep the default.
  static void useFastAudioCoder(bool fast);

  // The lowest video bit rate libx264 accepts (it counts in kbit/s); lower requests use this.
  static constexpr int kMinVideoBitRate = 1000;
  // Favoured for speed: what lets a render run many times real time on two cores. Above 720p
  // the faster preset keeps 1080p and 4K ahead of real time.
  static const char* x264PresetFor(int width, int height) {
    return static_cast<long>(width) * height > 1280L * 720L ? "ultrafast" : "superfast";
  }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orbitone
