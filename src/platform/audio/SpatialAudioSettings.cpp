/*
 * Computes a gain from how directly a source and its listener face each other. The setters bring
 * values into range before storing them, so gain() uses the fields unchecked: it finds a cosine
 * for each side, shapes it with patternGain() and multiplies the two results.
 */
#include "platform/audio/SpatialAudioSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace orbitone {

namespace {

// The finite test is needed because std::clamp lets NaN through.
float clampAlpha(float alpha) {
  return std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
}
float clampSharpness(float sharpness) {
  return std::isfinite(sharpness) ? std::max(sharpness, 1.0f) : 1.0f;
}

// Cosine of the angle between `forward` and the direction from `from` to `to`; facing when the
// two points coincide.
float cosineTowards(glm::vec3 forward, glm::vec3 from, glm::vec3 to) {
  const glm::vec3 direction = to - from;
  const float distance = glm::length(direction);
  const float forwardLength = glm::length(forward);
  // A zero forward vector also counts as facing, which avoids dividing by zero.
  if (distance < 1e-6f || forwardLength < 1e-6f) return 1.0f;
  return std::clamp(glm::dot(forward, direction) / (distance * forwardLength), -1.0f, 1.0f);
}

}  // namespace

void SpatialAudioSettings::setSourceDirectivityAlpha(float alpha) {
  sourceAlpha_ = clampAlpha(alpha);
}
void SpatialAudioSettings::setSourceDirectivitySharpness(float sharpness) {
  sourceSharpness_ = clampSharpness(sharpness);
}
void SpatialAudioSettings::setListenerDirectivityAlpha(float alpha) {
  listenerAlpha_ = clampAlpha(alpha);
}
void SpatialAudioSettings::setListenerDirectivitySharpness(float sharpness) {
  listenerSharpness_ = clampSharpness(sharpness);
}

// With alpha 0.5 and sharpness 2, a cosine of 0 gives 0.5 squared, 0.25, and a cosine of -1 gives
// 0. Above alpha 0.5 the sum can turn negative; the absolute value makes that a rear lobe and
// keeps pow() from a negative base.
float SpatialAudioSettings::patternGain(float alpha, float sharpness, float cosTheta) {
  return std::pow(std::abs((1.0f - alpha) + alpha * cosTheta), sharpness);
}

float SpatialAudioSettings::gain(glm::vec3 sourcePosition, glm::vec3 sourceForward,
                                 glm::vec3 listenerPosition, glm::vec3 listenerForward) const {
  const float source = patternGain(sourceAlpha_, sourceSharpness_,
                                   cosineTowards(sourceForward, sourcePosition, listenerPosition));
  const float listener =
      patternGain(listenerAlpha_, listenerSharpness_,
                  cosineTowards(listenerForward, listenerPosition, sourcePosition));
  return source * listener;
}

// Copied field to field, as the values were already brought into range.
std::unique_ptr<Component> SpatialAudioSettings::cloneForCopy() const {
  auto copy = std::make_unique<SpatialAudioSettings>();
  copy->sourceAlpha_ = sourceAlpha_;
  copy->sourceSharpness_ = sourceSharpness_;
  copy->listenerAlpha_ = listenerAlpha_;
  copy->listenerSharpness_ = listenerSharpness_;
  return copy;
}

}  // namespace orbitone
