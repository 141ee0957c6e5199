#include "recording/VideoResolution.h"

#include <array>

#include "recording/AudioBitRatePreset.h"

namespace orbitone {

std::optional<VideoResolution> videoResolutionFor(int value) {
  static constexpr std::array<VideoResolution, 4> kRows{{
      {640, 480, 1000000, bitsPerSecond(AudioBitRatePreset::_128Kbps)},
      {1280, 720, 5000000, bitsPerSecond(AudioBitRatePreset::_128Kbps)},
      {1920, 1080, 8000000, bitsPerSecond(AudioBitRatePreset::_128Kbps)},
      {2048, 1152, 10000000, bitsPerSecond(AudioBitRatePreset::_192Kbps)},
  }};
  if (value < 1 || value > static_cast<int>(kRows.size())) return std::nullopt;
  return kRows[static_cast<std::size_t>(value - 1)];
}

}  // namespace orbitone
