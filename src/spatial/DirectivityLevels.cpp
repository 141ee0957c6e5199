#include "spatial/DirectivityLevels.h"

#include "platform/audio/SpatialAudioSettings.h"

namespace orbitone {

namespace {

constexpr DirectivityLevel kOmnidirectional{0.0f, 1.0f, 0.0f, 1.0f};
constexpr DirectivityLevel kSlightlyShaped{0.08f, 2.2f, 0.28f, 1.1f};

}  // namespace

std::optional<DirectivityLevel> mainPlayerDirectivity(int minimal) {
  switch (minimal) {
    case 1:
      return kOmnidirectional;
    case 2:
      return kSlightlyShaped;
    case 3:
      return DirectivityLevel{0.17f, 2.2f, 0.36f, 1.08f};
    default:
      return std::nullopt;
  }
}

std::optional<DirectivityLevel> queuePlayerDirectivity(int minimal) {
  switch (minimal) {
    case 1:
      return kOmnidirectional;
    case 2:
      return kSlightlyShaped;
    case 3:
      return DirectivityLevel{0.17f, 1.0f, 0.36f, 1.0f};
    default:
      return std::nullopt;
  }
}

void applyDirectivity(SpatialAudioSettings& settings, const DirectivityLevel& level) {
  settings.setSourceDirectivityAlpha(level.sourceAlpha);
  settings.setSourceDirectivitySharpness(level.sourceSharpness);
  settings.setListenerDirectivityAlpha(level.listenerAlpha);
  settings.setListenerDirectivitySharpness(level.listenerSharpness);
}

}  // namespace orbitone
