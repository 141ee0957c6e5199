#include "screen/ScreenConfig.h"

#include <cmath>

namespace orbitone {

namespace {

// The classic Koch bump: flat thirds either side of an equilateral tooth.
Curve kochBump() {
  return Curve::polyline({{0.0f, 0.0f, 0, 0},
                          {1.0f / 3.0f, 0.0f, 0, 0},
                          {0.5f, std::sqrt(3.0f) / 6.0f, 0, 0},
                          {2.0f / 3.0f, 0.0f, 0, 0},
                          {1.0f, 0.0f, 0, 0}});
}

// A softer double wave that reads well at low generations.
Curve doubleWave() {
  return Curve::polyline({{0.0f, 0.0f, 0, 0},
                          {0.25f, 0.18f, 0, 0},
                          {0.5f, 0.0f, 0, 0},
                          {0.75f, -0.18f, 0, 0},
                          {1.0f, 0.0f, 0, 0}});
}

KochGenerator::Settings generator(KochGenerator::_initiator shape, float size, Curve curve,
                                  std::vector<KochGenerator::StartGen> steps, int bezier) {
  KochGenerator::Settings s;
  s.axis = KochGenerator::XAxis;  // in the x-y plane, facing the visualizer camera
  s.initiator = shape;
  s._generator = std::move(curve);
  s._startGen = std::move(steps);
  s._useBezierCurves = bezier > 0;
  s._bezierVertexCount = bezier > 0 ? bezier : 1;
  s._initiatorSize = size;
  return s;
}

ScreenConfig makeDefault() {
  ScreenConfig c;
  // Four nested figures; between them every one of the 8 bands drives some side.
  c.kochLines.push_back({"OuterOctagon",
                         generator(KochGenerator::Octagon, 15.0f, doubleWave(), {{true, 0.9f}}, 6),
                         {0, 1, 2, 3, 4, 5, 6, 7},
                         {0.55f, 0.25f, 1.0f, 1.0f},
                         true,
                         1,
                         3.0f,
                         true,
                         0.10f});
  c.kochLines.push_back(
      {"Hexagon",
       generator(KochGenerator::Hexagon, 10.5f, kochBump(), {{true, 1.0f}, {true, 1.0f}}, 4),
       {0, 1, 2, 3, 4, 5},
       {0.1f, 0.8f, 1.0f, 1.0f},
       true,
       0,
       3.5f,
       true,
       0.07f});
  c.kochLines.push_back({"Triangle",
                         generator(KochGenerator::Triangle, 6.5f, kochBump(),
                                   {{false, 1.0f}, {true, 0.8f}, {true, 0.6f}}, 0),
                         {5, 6, 7},
                         {1.0f, 0.45f, 0.1f, 1.0f},
                         true,
                         6,
                         4.0f,
                         true,
                         0.05f});
  c.kochLines.push_back({"InnerSquare",
                         generator(KochGenerator::Square, 3.0f, kochBump(), {{true, 1.2f}}, 8),
                         {1, 3, 5, 7},
                         {1.0f, 0.95f, 0.6f, 1.0f},
                         true,
                         4,
                         5.0f,
                         true,
                         0.05f});
  return c;
}

}  // namespace

const ScreenConfig& defaultScreenConfig() {
  static const ScreenConfig config = makeDefault();
  return config;
}

}  // namespace orbitone
