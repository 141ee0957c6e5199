/*
 * Passes samples between two threads through two counters that keep growing; the mask is applied
 * only when a sample is accessed, so their difference is the fill level. Each side stores its own
 * counter with release after touching the samples and loads the other's with acquire, so a count
 * never becomes visible before the samples it covers. A write drops the frames that do not fit,
 * and a read from an empty ring returns 0.
 */
#include "platform/media/AudioRing.h"

#include <algorithm>

namespace orbitone {

namespace {
std::size_t nextPowerOfTwo(std::size_t n) {
  std::size_t p = 1;
  while (p < n) p <<= 1;
  return p;
}
}  // namespace

AudioRing::AudioRing(std::size_t frames, int channels) : channels_(std::max(1, channels)) {
  // Power-of-two storage keeps the index arithmetic to a mask; one extra frame tells full from
  // empty.
  samples_.assign(nextPowerOfTwo((frames + 1) * static_cast<std::size_t>(channels_)), 0.0f);
  mask_ = samples_.size() - 1;
}

std::size_t AudioRing::availableFrames() const noexcept {
  const std::size_t w = writeIndex_.load(std::memory_order_acquire);
  const std::size_t r = readIndex_.load(std::memory_order_relaxed);
  return (w - r) / static_cast<std::size_t>(channels_);
}

std::size_t AudioRing::write(const float* in, std::size_t frames, int inputChannels) noexcept {
  const std::size_t ch = static_cast<std::size_t>(channels_);
  const std::size_t w = writeIndex_.load(std::memory_order_relaxed);
  const std::size_t r = readIndex_.load(std::memory_order_acquire);
  // Samples may wrap inside a frame; only whole frames count as free.
  const std::size_t freeSamples = samples_.size() - ch - (w - r);
  // For 3 frames of 2 channels the storage is 8 samples: empty, 8 - 2 - 0 = 6 are free, so 3
  // frames fit; with 4 samples waiting, 2 are free and 1 frame fits.
  const std::size_t fitting = std::min(frames, freeSamples / ch);
  const std::size_t inCh = static_cast<std::size_t>(std::max(1, inputChannels));
  std::size_t at = w;
  for (std::size_t f = 0; f < fitting; ++f) {
    const float* frame = in + f * inCh;
    if (inCh == ch) {
      for (std::size_t c = 0; c < ch; ++c) samples_[(at + c) & mask_] = frame[c];
    } else if (ch == 1) {
      // The mean keeps the mix within the range of its inputs: 1.0 and 0.5 give 0.75.
      float sum = 0.0f;
      for (std::size_t c = 0; c < inCh; ++c) sum += frame[c];
      samples_[at & mask_] = sum / static_cast<float>(inCh);
    } else if (inCh == 1) {
      for (std::size_t c = 0; c < ch; ++c) samples_[(at + c) & mask_] = frame[0];
    } else {
      // Neither side is mono: surplus input channels are dropped and ring channels without a
      // source get silence.
      for (std::size_t c = 0; c < ch; ++c) samples_[(at + c) & mask_] = c < inCh ? frame[c] : 0.0f;
    }
    at += ch;
  }
  writeIndex_.store(at, std::memory_order_release);
  return fitting;
}

std::size_t AudioRing::read(float* out, std::size_t maxFrames) noexcept {
  const std::size_t ch = static_cast<std::size_t>(channels_);
  const std::size_t r = readIndex_.load(std::memory_order_relaxed);
  const std::size_t w = writeIndex_.load(std::memory_order_acquire);
  const std::size_t frames = std::min(maxFrames, (w - r) / ch);
  for (std::size_t i = 0; i < frames * ch; ++i) out[i] = samples_[(r + i) & mask_];
  readIndex_.store(r + frames * ch, std::memory_order_release);
  return frames;
}

}  // namespace orbitone
