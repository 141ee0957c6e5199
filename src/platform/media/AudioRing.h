#pragma once
// Single-producer single-consumer ring of interleaved float samples. The audio thread writes,
// the encoder thread reads; neither locks nor allocates. Incoming blocks are mapped to the ring's
// channel count on the way in, so a mono mix can feed a stereo file and the other way round.
#include <atomic>
#include <cstddef>
#include <vector>

namespace orbitone {

class AudioRing {
 public:
  // Room for at least `frames` frames of `channels` samples.
  AudioRing(std::size_t frames, int channels);

  int channels() const { return channels_; }
  std::size_t capacityFrames() const { return mask_ / static_cast<std::size_t>(channels_); }

  // Producer side. Writes whole frames only; returns how many frames fitted (the rest are lost).
  std::size_t write(const float* interleaved, std::size_t frames, int inputChannels) noexcept;

  // Consumer side. Reads up to `maxFrames` frames; returns the frames read.
  std::size_t read(float* out, std::size_t maxFrames) noexcept;
  std::size_t availableFrames() const noexcept;

 private:
  std::vector<float> samples_;
  std::size_t mask_;  // samples_.size() - 1; the ring keeps one frame free
  int channels_;
  alignas(64) std::atomic<std::size_t> writeIndex_{0};
  alignas(64) std::atomic<std::size_t> readIndex_{0};
};

}  // namespace orbitone
