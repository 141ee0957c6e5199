/*
 * Keeps one table of video sizes with their bit rates, which both the lookup and the help text
 * read, so the two agree in content and order.
 */
#include "recording/VideoResolution.h"

#include <array>
#include <string>

#include "recording/AudioBitRatePreset.h"

namespace orbitone {

namespace {

// A count above the number of rows listed would leave zero-filled rows at the end.
constexpr std::array<VideoResolution, kVideoResolutionCount> kRows{{
    {.width = 640,
     .height = 480,
     .videoBitRate = 1000000,
     .audioBitRate = bitsPerSecond(AudioBitRatePreset::_128Kbps)},
    {.width = 1280,
     .height = 720,
     .videoBitRate = 5000000,
     .audioBitRate = bitsPerSecond(AudioBitRatePreset::_128Kbps)},
    {.width = 1920,
     .height = 1080,
     .videoBitRate = 8000000,
     .audioBitRate = bitsPerSecond(AudioBitRatePreset::_128Kbps)},
    {.width = 2048,
     .height = 1152,
     .videoBitRate = 10000000,
     .audioBitRate = bitsPerSecond(AudioBitRatePreset::_192Kbps)},
}};

}  // namespace

std::optional<VideoResolution> videoResolutionFor(int value) {
  // The chooser counts from 1 and the table from 0: value 3 gives row 2, 1920x1080, while 0 and 5
  // give nothing.
  if (value < 1 || value > static_cast<int>(kRows.size())) return std::nullopt;
  return kRows[static_cast<std::size_t>(value - 1)];
}

std::string videoResolutionList() {
  std::string list;
  for (const VideoResolution& row : kRows) {
    if (!list.empty()) list += ", ";
    list += std::to_string(row.width) + "x" + std::to_string(row.height);
  }
  return list;
}

}  // namespace orbitone
