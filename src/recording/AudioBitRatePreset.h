#pragma once
// Audio bit rates offered for recordings, in bits per second. Both players name the same values.
#include <cstdint>

namespace orbitone {

enum class AudioBitRatePreset : std::int32_t {
  _24Kbps = 24000,
  _48Kbps = 48000,
  _64Kbps = 64000,
  _96Kbps = 96000,
  _128Kbps = 128000,
  _192Kbps = 192000,
};

constexpr std::int32_t bitsPerSecond(AudioBitRatePreset preset) {
  return static_cast<std::int32_t>(preset);
}

}  // namespace orbitone
