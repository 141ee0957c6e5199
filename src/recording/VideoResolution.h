#pragma once
// The video sizes a user can choose for the next recording, each with the bit rates that suit it.
#include <cstdint>
#include <optional>
#include <string>

namespace orbitone {

struct VideoResolution {
  std::int32_t width;
  std::int32_t height;
  std::int32_t videoBitRate;
  std::int32_t audioBitRate;
};

inline constexpr int kVideoResolutionCount = 4;

// The row for the chooser's value 1..kVideoResolutionCount; nothing for any other value.
std::optional<VideoResolution> videoResolutionFor(int value);
// "640x480, 1280x720, ...": the rows in chooser order, for help texts.
std::string videoResolutionList();

// Copies the chosen row into a player's recording settings; other values leave them as they are.
template <typename Player>
void applyVideoResolution(Player& player, int value) {
  const std::optional<VideoResolution> row = videoResolutionFor(value);
  if (!row) return;
  player.videoWidith = row->width;
  player.videoHeight = row->height;
  player.VideoBitRate = row->videoBitRate;
  player.AudioBitrate = row->audioBitRate;
}

}  // namespace orbitone
