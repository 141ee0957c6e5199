#pragma once
// Tangent-circle geometry in the x-z plane of an object: points on a circle about the origin and
// the circle squeezed between an outer circle (about the origin) and an inner one. Circles are
// 4-vectors: x, y, z = centre, w = radius.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace orbitone {

class CircleTangent : public Component {
 public:
  const char* typeName() const override { return "CircleTangent"; }

  // Public for the tests and the bench; the visual calls them through its base.
  static glm::vec3 RotatedTangent(float degree, float radius);
  static glm::vec4 TangentCircle(glm::vec4 A, glm::vec4 B, float degree);

 protected:
  // The point `degree` degrees from +z towards +x, `radius` from the origin.
  glm::vec3 GetRotatedTangent(float degree, float radius) const {
    return RotatedTangent(degree, radius);
  }
  // The circle touching outer circle A from inside at `degree` and inner circle B from outside.
  glm::vec4 FindTangentCircle(glm::vec4 A, glm::vec4 B, float degree) const {
    return TangentCircle(A, B, degree);
  }
};

}  // namespace orbitone
