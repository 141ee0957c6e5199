#pragma once
// Decoding a song with a fallback decoder (FallbackStream.h) into the same clips FFmpeg's
// decode makes: converted to the first block's rate and channels (stereo at most) by the same
// converter, streamed when long, with the same progress, cancel and cut-short warning.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioFileSession.h"
#include "platform/audio/FallbackStream.h"
#include "platform/audio/SongFile.h"

namespace orbitone {

// What a fallback decoder may read to find a file's headers (pictures in Ogg comments can run
// to megabytes): a file that starts like one and then holds only zeros is given up after it.
inline constexpr std::int64_t kFallbackHeaderReadLimit = 4 * SongFile::kReadWithoutSoundLimit;

// The clip of the first fallback decoder that reads `path`, or nothing if none does (then
// FFmpeg's reason stands). A cancel ends it with the cancel.
std::optional<DecodeResult> decodeWithFallback(const std::string& path, AudioType type,
                                               const std::string& clipName,
                                               std::atomic<float>* progress,
                                               const std::atomic<bool>* cancel);

// Blocks of a fallback decoder converted to a fixed output format.
class FallbackBlocks {
 public:
  FallbackBlocks();
  ~FallbackBlocks();
  FallbackBlocks(const FallbackBlocks&) = delete;
  FallbackBlocks& operator=(const FallbackBlocks&) = delete;

  // Appends the next block of `stream` to `out`: false at the end or on a failed read
  // (failed() tells which).
  bool decodeMore(FallbackStream& stream, std::vector<float>& out);
  bool failed() const { return failed_; }
  FrameConverter& converter() { return converter_; }

 private:
  static constexpr long kBlockFrames = 4096;
  std::vector<float> block_;
  AVFrame* frame_;
  FrameConverter converter_;
  bool failed_ = false;
};

// Reads a streamed clip a fallback decoder counted, from any frame (ClipStreamReader's part for
// such clips).
class FallbackClipReader {
 public:
  FallbackClipReader(const ClipStreamMap& map, int channels, int frequency,
                     const std::atomic<bool>* interrupted);
  bool seek(std::int64_t frame);
  // Up to `frames` frames; fewer only at the end of the file or when it stops reading.
  int read(float* out, int frames);
  std::int64_t position() const { return position_; }
  const std::string& error() const { return error_; }

 private:
  bool reopen();

  const ClipStreamMap& map_;
  int channels_;
  int frequency_;
  const std::atomic<bool>* interrupted_;
  std::unique_ptr<SongFile> file_;
  std::unique_ptr<FallbackStream> stream_;
  std::unique_ptr<FallbackBlocks> blocks_;
  std::vector<float> pending_;
  std::size_t pendingOffset_ = 0;  // frames of pending_ already read
  std::int64_t position_ = 0;
  bool ended_ = false;
  std::string error_;
};

}  // namespace orbitone
