#pragma once
// Reads a streamed clip's samples from its file, from any frame, exactly as the load decoded
// them: a jump goes to the mark before the wanted one (the packets between warm the decoder
// up and are thrown away), decodes from that mark's packet on, and drops the frames before the
// wanted one. Where the file cannot be found again by its marks, it decodes from the start.
// One thread at a time; it decodes, so never on the audio thread or the frame loop.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace orbitone {

class AudioFileSession;
class FallbackClipReader;

class ClipStreamReader {
 public:
  explicit ClipStreamReader(const AudioClip& clip);
  ~ClipStreamReader();
  ClipStreamReader(const ClipStreamReader&) = delete;
  ClipStreamReader& operator=(const ClipStreamReader&) = delete;

  // The next read starts at `frame` (kept within the clip); false if the file no longer reads.
  bool seek(std::int64_t frame);
  // Up to `frames` frames into `out` (interleaved); fewer only at the clip's end or when the
  // file stops reading (error() then says why).
  int read(float* out, int frames);
  std::int64_t position() const;
  const std::string& error() const;
  // Ends a decode in flight from another thread (the reader then reads nothing more).
  void interrupt() { interrupted_.store(true, std::memory_order_relaxed); }

 private:
  bool openFromStart();
  bool jumpToMark(std::size_t mark);
  // Decodes the next packet onto the pending samples; false at the end of the file.
  bool decodeMore();
  std::int64_t pendingFrames() const {
    return static_cast<std::int64_t>(pending_.size()) / channels_;
  }
  void dropPending();

  // The clip outlives its readers. Its length and marks are read afresh: a clip that plays
  // while it is still counted gets its exact ones when the count ends.
  const AudioClip* clip_;
  std::shared_ptr<const ClipStreamMap> map_;
  int channels_;
  int frequency_;
  std::unique_ptr<AudioFileSession> session_;
  std::unique_ptr<FallbackClipReader> fallback_;  // for a clip a fallback decoder counted
  std::vector<float> pending_;                    // decoded, not yet read
  std::int64_t pendingFirst_ = 0;                 // clip frame of pending_[0]
  std::int64_t pendingOffset_ = 0;
  bool endOfFile_ = false;
  std::string error_;
  std::atomic<bool> interrupted_{false};
};

}  // namespace orbitone
