#pragma once
// The video sizes a user can choose for the next recording, each with the bit rates that suit it.
#include <cstdint>
#include <optional>

namespace orbitone {

struct VideoResolution {
  std::int32_t width;
  std::int32_t height;
  std::int32_t videoBitRate;
  std::int32_t audioBitRate;
};

// The row for the chooser's value 1..4; nothing for any other value.
std::optional<VideoResolution> videoResolutionFor(int value);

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
