/*
 * Supplies the default look of the screen and the curve and figure helpers it is made from. A
 * curve is a short polyline over 0 to 1; kochFigure packs one with a shape, a size and generation
 * steps into generator settings, and makeDefault does this for the nested Koch lines.
 * defaultScreenConfig builds that result once and hands out the same object on each call.
 */
#include "screen/ScreenConfig.h"

#include <cmath>

namespace orbitone {

// The x values are fractions of the span and `height` is on the same scale. Both ends stay at
// height 0, and a height of 0 flattens the tooth into a straight line.
Curve kochBumpCurve(float height) {
  return Curve::polyline({{0.0f, 0.0f, 0, 0},
                          {1.0f / 3.0f, 0.0f, 0, 0},
                          {0.5f, height, 0, 0},
                          {2.0f / 3.0f, 0.0f, 0, 0},
                          {1.0f, 0.0f, 0, 0}});
}

// sqrt(3)/6 is about 0.289, the height of an equilateral triangle whose base is the middle third:
// 1/3 * sqrt(3)/2. All four pieces of the line are then 1/3 long.
Curve kochBumpCurve() {
  return kochBumpCurve(std::sqrt(3.0f) / 6.0f);
}

Curve doubleWaveCurve() {
  return Curve::polyline({{0.0f, 0.0f, 0, 0},
                          {0.25f, 0.18f, 0, 0},
                          {0.5f, 0.0f, 0, 0},
                          {0.75f, -0.18f, 0, 0},
                          {1.0f, 0.0f, 0, 0}});
}

KochGenerator::Settings kochFigure(KochGenerator::_axis axis, KochGenerator::_initiator shape,
                                   float size, Curve curve,
                                   std::vector<KochGenerator::StartGen> steps, int bezierVertices) {
  // With no Bezier vertices the count is stored as 1, not 0: 6 gives true and 6, 0 gives false and
  // 1. Designated initialisers must keep the order in which Settings declares its fields.
  return {.axis = axis,
          .initiator = shape,
          ._generator = std::move(curve),
          ._startGen = std::move(steps),
          ._useBezierCurves = bezierVertices > 0,
          ._bezierVertexCount = bezierVertices > 0 ? bezierVertices : 1,
          ._initiatorSize = size};
}

namespace {

// Lines lie in the x-y plane, facing the main camera.
KochGenerator::Settings generator(KochGenerator::_initiator shape, float size, Curve curve,
                                  std::vector<KochGenerator::StartGen> steps,
                                  int bezierVertices = 0) {
  return kochFigure(KochGenerator::XAxis, shape, size, std::move(curve), std::move(steps),
                    bezierVertices);
}

ScreenConfig makeDefault() {
  // Only the Koch lines are filled in here; the rest keeps the header's initial values. Each
  // sideBands list has one entry per side (8, 6, 3 and 4), so a change of shape needs a new list.
  ScreenConfig c;
  // Four nested figures; between them every one of the 8 bands drives some side.
  c.kochLines = {
      {.name = "OuterOctagon",
       .generator = generator(KochGenerator::Octagon, 15.0f, doubleWaveCurve(), {{true, 0.9f}}, 6),
       .sideBands = {0, 1, 2, 3, 4, 5, 6, 7},
       .color = {0.55f, 0.25f, 1.0f, 1.0f},
       .colorBand = 1,
       .emission = 3.0f,
       .width = 0.10f},
      {.name = "Hexagon",
       .generator = generator(KochGenerator::Hexagon, 10.5f, kochBumpCurve(),
                              {{true, 1.0f}, {true, 1.0f}}, 4),
       .sideBands = {0, 1, 2, 3, 4, 5},
       .color = {0.1f, 0.8f, 1.0f, 1.0f},
       .colorBand = 0,
       .emission = 3.5f,
       .width = 0.07f},
      {.name = "Triangle",
       .generator = generator(KochGenerator::Triangle, 6.5f, kochBumpCurve(),
                              {{false, 1.0f}, {true, 0.8f}, {true, 0.6f}}),
       .sideBands = {5, 6, 7},
       .color = {1.0f, 0.45f, 0.1f, 1.0f},
       .colorBand = 6,
       .emission = 4.0f,
       .width = 0.05f},
      {.name = "InnerSquare",
       .generator = generator(KochGenerator::Square, 3.0f, kochBumpCurve(), {{true, 1.2f}}, 8),
       .sideBands = {1, 3, 5, 7},
       .color = {1.0f, 0.95f, 0.6f, 1.0f},
       .colorBand = 4,
       .emission = 5.0f,
       .width = 0.05f},
  };
  return c;
}

}  // namespace

const ScreenConfig& defaultScreenConfig() {
  // Built on the first call and kept until the program ends, so callers may hold the reference. To
  // vary a value, copy the config and change the copy.
  static const ScreenConfig config = makeDefault();
  return config;
}

}  // namespace orbitone
