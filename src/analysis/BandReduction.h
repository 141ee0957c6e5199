#pragma once
// The arithmetic shared by both spectrum analysers: reducing 512 spectrum bins to 8 and 64
// bands, the falling peak buffers and the normalisation against each band's highest value.
// Everything works in place on caller-owned arrays so a frame allocates nothing.
#include <array>
#include <cstddef>

namespace orbitone {

inline constexpr int kSpectrumBins = 512;
inline constexpr int kCoarseBands = 8;
inline constexpr int kFineBands = 64;

using SpectrumBins = std::array<float, kSpectrumBins>;

// Which channels feed a band; numerically the same as the analysers' own `_channel` values.
enum class BandChannels { Stereo = 0, Left = 1, Right = 2 };

// First bin and bin count of each band. The divisor of a band is first + count (every bin
// consumed so far), which is what makes the higher bands' weighting by (bin + 1) come out even.
struct BandBins {
  int first;
  int count;
};
const std::array<BandBins, kCoarseBands>& coarseBandBins();
const std::array<BandBins, kFineBands>& fineBandBins();

// raw[b] = factor * sum(s(k) * (k + 1)) / (last bin of b + 1) over the band's bins, where s(k)
// is left + right, left or right according to `channels`.
void reduceToBands(const SpectrumBins& left, const SpectrumBins& right, BandChannels channels,
                   const BandBins* bands, std::size_t bandCount, float factor, float* raw);

// A buffer jumps up to its raw value at once and otherwise falls by an eighth of the gap per
// frame; a raw value of exactly 0 holds it where it is.
void fallBuffers(const float* raw, float* buffer, float* decrease, std::size_t count);

// Raises each band's highest raw value, then writes raw / highest and buffer / highest clamped
// to 0..1. A band that has never sounded (highest 0) reads 0 rather than 0/0.
void normaliseBands(const float* raw, const float* buffer, float* highest, float* band,
                    float* bandBuffer, std::size_t count);

// 0 when `highest` is 0, so a silent start leaves every consumer at rest.
inline float divideOrZero(float value, float highest) {
  return highest > 0.0f ? value / highest : 0.0f;
}

}  // namespace orbitone
