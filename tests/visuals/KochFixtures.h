#pragma once
// Generator settings shared by the Koch tests.
#include <cmath>

#include "visuals/KochGenerator.h"

namespace orbitone::test {

// The classic Koch bump: flat thirds with a peak of height h x edge length in the middle.
inline Curve kochBump(float h = std::sqrt(3.0f) / 6.0f) {
  return Curve({{0.0f, 0.0f}, {1.0f / 3.0f, 0.0f}, {0.5f, h}, {2.0f / 3.0f, 0.0f}, {1.0f, 0.0f}});
}

inline KochGenerator::Settings kochSettings(KochGenerator::_initiator initiator,
                                            KochGenerator::_axis axis, int generations,
                                            bool outwards = true, float scale = 1.0f) {
  KochGenerator::Settings s;
  s.axis = axis;
  s.initiator = initiator;
  s._generator = kochBump();
  s._startGen.assign(static_cast<std::size_t>(generations), {outwards, scale});
  s._bezierVertexCount = 8;
  s._initiatorSize = 1.0f;
  return s;
}

}  // namespace orbitone::test
