#pragma once
// What a recorder's encoder thread writes into: a file format with its encoders. Every call comes
// from that one thread; failures are thrown as MediaError.
#include <algorithm>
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
  // 4:2:0 halves the chroma planes, so the encoded picture has even sides.
  int encodedWidth() const { return std::max(2, width & ~1); }
  int encodedHeight() const { return std::max(2, height & ~1); }
  // Bytes of one encoded picture as packed Y, U and V planes.
  std::size_t yuvFrameBytes() const {
    const std::size_t w = static_cast<std::size_t>(encodedWidth());
    const std::size_t h = static_cast<std::size_t>(encodedHeight());
    return w * h + 2 * (w / 2) * (h / 2);
  }
};

// What the finished file says it is.
struct MediaTags {
  std::string title;
  std::string artist;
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
  // One picture already in the encoder's layout: packed Y, U, V planes of the encoded size
  // (RecordingFormat::yuvFrameBytes), in the matrix colorMatrixForSize picks for that size.
  // Sinks without a picture ignore it, as they ignore writeFrame.
  virtual void writeYuvFrame(const std::uint8_t* planes, std::int64_t slot) {
    (void)planes;
    (void)slot;
  }
  // Before close: the title and artist the finished file carries.
  virtual void setTags(const MediaTags& tags) { (void)tags; }
  // Flushes the encoders and completes the file at the path given to open.
  virtual void close() = 0;
  // Releases everything without completing the file; the caller deletes it.
  virtual void abandon() noexcept = 0;
};

}  // namespace orbitone
