#pragma once
// Sound to play: decoded PCM held in memory (interleaved 32-bit float frames), or, for a long
// file, the file itself with its length and a map to read it from any frame (a streamed clip
// holds no samples; sources decode it ahead in blocks as it plays).
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/ClipStreamMap.h"

namespace orbitone {

class AudioClip {
 public:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved)
      : name_(std::move(name)),
        channels_(channels),
        frequency_(frequency),
        samples_(std::move(interleaved)) {}
  // `lengthKnown` false: `frames` is the container's word for it and the file is still being
  // counted; `settleLength` gives the exact length when the count ends.
  AudioClip(std::string name, int channels, int frequency, std::int64_t frames,
            std::shared_ptr<const ClipStreamMap> stream, bool lengthKnown = true)
      : name_(std::move(name)),
        channels_(channels),
        frequency_(frequency),
        streamedFrames_(frames),
        stream_(std::move(stream)),
        lengthKnown_(lengthKnown) {}
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Length in sample frames (samples per channel).
  std::int64_t frames() const {
    if (streamed()) return streamedFrames_.load(std::memory_order_acquire);
    return channels_ > 0 ? static_cast<std::int64_t>(samples_.size()) / channels_ : 0;
  }
  double lengthSeconds() const {
    return frequency_ > 0 ? static_cast<double>(frames()) / frequency_ : 0.0;
  }
  // Streamed clips hold no samples: interleaved() is empty, frames() is still the length.
  bool streamed() const { return isStreamed_; }
  // Read by the threads that decode the clip ahead while its count may still replace it.
  std::shared_ptr<const ClipStreamMap> stream() const {
    return stream_.load(std::memory_order_acquire);
  }
  // False while a streamed clip plays before its count has ended; its length is then the
  // container's estimate.
  bool lengthKnown() const { return lengthKnown_.load(std::memory_order_acquire); }
  // The count's end, from the thread that counted: the exact length and every mark.
  void settleLength(std::int64_t frames, std::shared_ptr<const ClipStreamMap> stream) {
    stream_.store(std::move(stream), std::memory_order_release);
    streamedFrames_.store(frames, std::memory_order_release);
    lengthKnown_.store(true, std::memory_order_release);
  }
  const std::vector<float>& interleaved() const { return samples_; }
  std::vector<float>& mutableInterleaved() { return samples_; }

  // A clip written while it plays (the microphone's) reports each rewritten span of frames so
  // the sources playing it refresh that span. Main thread only.
  void markWritten(std::int64_t beginFrame, std::int64_t endFrame) {
    ++revision_;
    spans_[revision_ % spans_.size()] = {revision_, beginFrame, endFrame};
  }
  std::uint64_t revision() const { return revision_; }
  // Calls fn(begin, end) for each span written after `revision`; false if some of them are no
  // longer remembered (the caller then refreshes the whole clip).
  template <typename Fn>
  bool forEachSpanSince(std::uint64_t revision, Fn&& fn) const {
    if (revision_ - revision > spans_.size()) return false;
    for (std::uint64_t r = revision + 1; r <= revision_; ++r) {
      const Span& span = spans_[r % spans_.size()];
      fn(span.begin, span.end);
    }
    return true;
  }

 private:
  std::string name_;
  int channels_;
  int frequency_;
  std::vector<float> samples_;
  std::atomic<std::int64_t> streamedFrames_{0};
  std::atomic<std::shared_ptr<const ClipStreamMap>> stream_;
  bool isStreamed_ = stream_.load() != nullptr;
  std::atomic<bool> lengthKnown_{true};
  struct Span {
    std::uint64_t revision = 0;
    std::int64_t begin = 0;
    std::int64_t end = 0;
  };
  std::uint64_t revision_ = 0;
  std::array<Span, 16> spans_{};
};

using ClipRef = std::shared_ptr<AudioClip>;

}  // namespace orbitone
