#pragma once
// The three directivity levels offered by the players' directivity buttons. The two players
// keep slightly different third levels.
#include <optional>

namespace orbitone {

class SpatialAudioSettings;

struct DirectivityLevel {
  float sourceAlpha;
  float sourceSharpness;
  float listenerAlpha;
  float listenerSharpness;
};

// Level 1, 2 or 3 of each player; nothing for any other number.
std::optional<DirectivityLevel> mainPlayerDirectivity(int minimal);
std::optional<DirectivityLevel> queuePlayerDirectivity(int minimal);

// Writes all four numbers at once.
void applyDirectivity(SpatialAudioSettings& settings, const DirectivityLevel& level);

}  // namespace orbitone
