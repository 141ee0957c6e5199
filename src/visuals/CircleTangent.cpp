/*
 * Solves for the circle touching both given circles by applying the cosine rule twice in the
 * triangle of A's centre, B's centre and the touching point C.
 */
#include "visuals/CircleTangent.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace orbitone {

glm::vec3 CircleTangent::RotatedTangent(float degree, float radius) {
  const float a = degree * 0.017453292f;
  return {std::sin(a) * radius, 0.0f, std::cos(a) * radius};
}

glm::vec4 CircleTangent::TangentCircle(glm::vec4 A, glm::vec4 B, float degree) {
  const float R = A.w;
  const float rB = B.w;
  const glm::vec3 C = RotatedTangent(degree, R);
  // Concentric circles would make the angle at A's centre undefined; a tiny offset settles it.
  const float d = std::max(glm::distance(glm::vec3(A), glm::vec3(B)), 0.1f);
  const float a = glm::distance(glm::vec3(A), C);
  const float b = glm::distance(glm::vec3(B), C);
  const float cosPhi = (d * d + a * a - b * b) / (2.0f * d * a);
  // Follows from a centre R - r from the origin and rB + r from B. With R = 10, rB = 4, B at z = 2
  // and degree 0, r = 48 / 24 = 2.
  const float r =
      (R * R - rB * rB + d * d - 2.0f * R * d * cosPhi) / (2.0f * (R + rB - d * cosPhi));
  const glm::vec3 centre = RotatedTangent(degree, R - r);
  return {centre, r};
}

}  // namespace orbitone
