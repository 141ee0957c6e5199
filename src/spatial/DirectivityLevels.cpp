/*
 * Maps a level number to four directivity values and, as a separate step, writes them to the
 * settings. A caller must check that the lookup gave a level before passing it to
 * applyDirectivity.
 */
#include "spatial/DirectivityLevels.h"

#include "platform/audio/SpatialAudioSettings.h"

namespace orbitone {

namespace {

constexpr DirectivityLevel kOmnidirectional{0.0f, 1.0f, 0.0f, 1.0f};
constexpr DirectivityLevel kSlightlyShaped{0.08f, 2.2f, 0.28f, 1.1f};

// Levels 1 and 2 are the same for both players; only the third differs.
std::optional<DirectivityLevel> levelOf(int minimal, const DirectivityLevel& third) {
  switch (minimal) {
    case 1:
      return kOmnidirectional;
    case 2:
      return kSlightlyShaped;
    case 3:
      return third;
    default:
      // Numbers such as 0 or 4 give no level rather than the nearest one, so the caller can leave
      // the settings alone.
      return std::nullopt;
  }
}

}  // namespace

std::optional<DirectivityLevel> mainPlayerDirectivity(int minimal) {
  return levelOf(minimal, {0.17f, 2.2f, 0.36f, 1.08f});
}

// Shares the third level's alphas, 0.17 and 0.36, with the main player, but keeps both sharpness
// values at 1.0 instead of 2.2 and 1.08.
std::optional<DirectivityLevel> queuePlayerDirectivity(int minimal) {
  return levelOf(minimal, {0.17f, 1.0f, 0.36f, 1.0f});
}

void applyDirectivity(SpatialAudioSettings& settings, const DirectivityLevel& level) {
  settings.setSourceDirectivityAlpha(level.sourceAlpha);
  settings.setSourceDirectivitySharpness(level.sourceSharpness);
  settings.setListenerDirectivityAlpha(level.listenerAlpha);
  settings.setListenerDirectivitySharpness(level.listenerSharpness);
}

}  // namespace orbitone
