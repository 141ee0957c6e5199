#pragma once
// The pitch buttons of both players move the pitch by 0.05, refusing to raise past 1.8 or to
// lower under 0.7. The limits are tested before the step, so the pitch can end a step beyond
// them (about 1.85 and 0.65). All in single precision, as the source stores it.
#include <optional>

namespace orbitone {

constexpr float kPitchStep = 0.05f;
constexpr float kHighestPitchToRaise = 1.8f;
constexpr float kLowestPitchToLower = 0.7f;

// The step to add to `pitch`, or nothing when the limit refuses it.
inline std::optional<float> pitchStep(float pitch, bool increase) {
  if (increase) {
    if (pitch > kHighestPitchToRaise) return std::nullopt;
    return kPitchStep;
  }
  if (pitch < kLowestPitchToLower) return std::nullopt;
  return -kPitchStep;
}

}  // namespace orbitone
