#pragma once
// What a recorder's encoder thread writes into: a file format with its encoders. Every call comes
// from that one thread; failures are thrown as MediaError.
#include <cstdint>
#include <string>

namespace orbitone {

struct RecordingFormat {
  int width = 0;  // 0 for a sound-only recording
  int height = 0;
  double frameRate = 0.0;
  int sampleRate = 0;
  int channels = 0;
  int videoBitRate = 0;
  double keyframeIntervalSeconds = 0.0;
  int audioBitRate = 0;

  bool hasVideo() const { return width > 0 && height > 0 && frameRate > 0.0; }
};

class EncodingSink {
 public:
  virtual ~EncodingSink() = default;
  virtual void open(const std::string& path) = 0;
  // Interleaved samples with the recording's channel count at `sourceRate` (the same on every
  // call), continuing the previous call; the sink converts to the recording's own rate when they
  // differ. `startSeconds` is the time of the first sample ever written.
  virtual void writeAudio(const float* interleaved, int frames, int sourceRate,
                          double startSeconds) = 0;
  // One RGBA frame (top row first, tightly packed) for frame index `slot`.
  virtual void writeFrame(const std::uint8_t* rgba, std::int64_t slot) = 0;
  // Flushes the encoders and completes the file at the path given to open.
  virtual void close() = 0;
  // Releases everything without completing the file; the caller deletes it.
  virtual void abandon() noexcept = 0;
};

}  // namespace orbitone
