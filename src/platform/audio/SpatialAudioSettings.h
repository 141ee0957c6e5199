#pragma once
// Directivity of a source and of its listener, rendered as a gain on the source's positional
// voice every frame:
//   |(1 - a) + a cos(theta)|^sharpness
// for the source (theta between its forward axis and the direction to the listener) times the
// same form for the listener (its forward axis against the direction to the source).
// Alpha 0 is omnidirectional; sharpness 1 is the broadest pattern. Lives on the source's object.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace orbitone {

class SpatialAudioSettings : public Component {
 public:
  float sourceDirectivityAlpha() const { return sourceAlpha_; }
  void setSourceDirectivityAlpha(float alpha);  // 0..1
  float sourceDirectivitySharpness() const { return sourceSharpness_; }
  void setSourceDirectivitySharpness(float sharpness);  // 1 and up
  float listenerDirectivityAlpha() const { return listenerAlpha_; }
  void setListenerDirectivityAlpha(float alpha);
  float listenerDirectivitySharpness() const { return listenerSharpness_; }
  void setListenerDirectivitySharpness(float sharpness);

  static float patternGain(float alpha, float sharpness, float cosTheta);
  // The gain for a source at `sourcePosition` facing `sourceForward`, heard by a listener at
  // `listenerPosition` facing `listenerForward`.
  float gain(glm::vec3 sourcePosition, glm::vec3 sourceForward, glm::vec3 listenerPosition,
             glm::vec3 listenerForward) const;

  std::unique_ptr<Component> cloneForCopy() const override;
  const char* typeName() const override { return "SpatialAudioSettings"; }

 private:
  float sourceAlpha_ = 0.0f;
  float sourceSharpness_ = 1.0f;
  float listenerAlpha_ = 0.0f;
  float listenerSharpness_ = 1.0f;
};

}  // namespace orbitone
