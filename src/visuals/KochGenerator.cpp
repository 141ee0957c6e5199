/*
 * Builds the figure in onLoad: polygon corners first, then one KochGenerate pass per configured
 * step, each bending the previous pass's bent points. Every pass replaces all three point sets.
 * With no steps the flat and bent sets are both the plain polygon and the smoothed set stays
 * empty. The passes rely on the last point repeating the first.
 */
#include "visuals/KochGenerator.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace orbitone {

namespace {

// The axis must have unit length, as glm::angleAxis expects.
glm::vec3 turned(glm::vec3 v, float degrees, glm::vec3 axis) {
  return glm::angleAxis(glm::radians(degrees), axis) * v;
}

}  // namespace

KochGenerator::KochGenerator(Settings settings)
    : axis(settings.axis),
      initiator(settings.initiator),
      _generator(std::move(settings._generator)),
      _startGen(std::move(settings._startGen)),
      _useBezierCurves(settings._useBezierCurves),
      _bezierVertexCount(settings._bezierVertexCount),
      _initiatorSize(settings._initiatorSize) {}

// Except for the triangle, the initial rotation is half the exact corner angle, such as 22.5 of
// the octagon's 45 degrees. The step uses integer division: 360 / 7 gives 51, so the heptagon's
// six steps cover 306 degrees and its closing edge spans 54.
KochGenerator::PolygonShape KochGenerator::polygonShape(_initiator initiator) {
  int points = 3;
  float initialRotation = 0.0f;
  switch (initiator) {
    case Triangle:
      break;
    case Square:
      points = 4;
      initialRotation = 45.0f;
      break;
    case Pentagon:
      points = 5;
      initialRotation = 36.0f;
      break;
    case Hexagon:
      points = 6;
      initialRotation = 30.0f;
      break;
    case Heptagon:
      points = 7;
      initialRotation = 25.71428f;
      break;
    case Octagon:
      points = 8;
      initialRotation = 22.5f;
      break;
  }
  // Whole degrees: the heptagon turns 51 degrees per corner and closes with a wider gap.
  return {points, initialRotation, static_cast<float>(360 / points)};
}

void KochGenerator::onLoad() {
  const PolygonShape shape = polygonShape(initiator);
  _initiatorPointAmount = shape.points;
  _initialRotation = shape.initialRotation;
  // Each start vector is perpendicular to its turning axis, which keeps all corners in one plane:
  // x-y for XAxis, x-z for ZAxis and y-z otherwise.
  switch (axis) {
    case XAxis:
      _rotateVector = {1, 0, 0};
      _rotateAxis = {0, 0, 1};
      break;
    case ZAxis:
      _rotateVector = {0, 0, 1};
      _rotateAxis = {0, 1, 0};
      break;
    default:
      _rotateVector = {0, 1, 0};
      _rotateAxis = {1, 0, 0};
      break;
  }

  const int n = _initiatorPointAmount;
  _position.assign(static_cast<std::size_t>(n) + 1, glm::vec3(0.0f));
  _lineSegment.clear();
  _keys = _generator.keys();

  _rotateVector = turned(_rotateVector, _initialRotation, _rotateAxis);
  for (int i = 0; i < n; ++i) {
    _position[static_cast<std::size_t>(i)] = _rotateVector * _initiatorSize;
    _rotateVector = turned(_rotateVector, shape.stepAngle, _rotateAxis);
  }
  // Copied rather than reached by another turn, so the figure closes exactly despite rounding or
  // the heptagon's uneven gap.
  _position[static_cast<std::size_t>(n)] = _position[0];
  _targetPosition = _position;

  for (const StartGen& step : _startGen) KochGenerate(_targetPosition, step.outwards, step.scale);
}

// Takes the points by value because the caller passes _targetPosition, which this method replaces.
void KochGenerator::KochGenerate(std::vector<glm::vec3> positions, bool outwards,
                                 float generatorMultiplier) {
  _lineSegment.clear();
  for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
    LineSegment segment;
    segment.StartPosition = positions[i];
    segment.EndPosition = positions[i + 1];
    segment.Length = glm::distance(segment.StartPosition, segment.EndPosition);
    // A zero-length edge (a figure of size 0) has no direction; normalising would give NaN.
    segment.Direction = segment.Length > 0.0f
                            ? (segment.EndPosition - segment.StartPosition) / segment.Length
                            : glm::vec3(0.0f);
    _lineSegment.push_back(segment);
  }

  // With the polygon's counter-clockwise corners, a -90 degree turn of an edge points away
  // from the centre.
  const float sideTurn = outwards ? -90.0f : 90.0f;
  std::vector<glm::vec3> flat;
  std::vector<glm::vec3> bent;
  for (const LineSegment& segment : _lineSegment) {
    flat.push_back(segment.StartPosition);
    bent.push_back(segment.StartPosition);
    const glm::vec3 sideways = turned(segment.Direction, sideTurn, _rotateAxis);
    // The first and last keys are skipped: the edge's start is already stored and its end is the
    // next edge's start. Five keys on a triangle give 3 * 4 + 1 = 13 points. Flat and bent points
    // are added in pairs, so equal indices match.
    for (std::size_t j = 1; j + 1 < _keys.size(); ++j) {
      // Key times and values are fractions of the edge length: on an edge of length 2, a key at
      // time 0.5 with value 0.3 and multiplier 1 lands 1 along and 0.6 sideways.
      const float along = segment.Length * _keys[j].time;
      const float side = segment.Length * _keys[j].value * generatorMultiplier;
      const glm::vec3 p = segment.StartPosition + along * segment.Direction;
      flat.push_back(p);
      bent.push_back(p + side * sideways);
    }
  }
  if (!_lineSegment.empty()) {
    flat.push_back(_lineSegment.front().StartPosition);
    bent.push_back(_lineSegment.front().StartPosition);
  }

  _position = std::move(flat);
  _targetPosition = std::move(bent);
  // Must follow the move above, since it smooths the new bent points; it runs whatever
  // _useBezierCurves says.
  _bezierPosition = BezierCurve(_targetPosition, _bezierVertexCount);
  ++_generationCount;
}

std::vector<glm::vec3> KochGenerator::BezierCurve(const std::vector<glm::vec3>& points,
                                                  int vertexCount) {
  std::vector<glm::vec3> out;
  BezierCurve(points, vertexCount, out);
  return out;
}

void KochGenerator::BezierCurve(const std::vector<glm::vec3>& points, int vertexCount,
                                std::vector<glm::vec3>& out) {
  if (vertexCount < 1) {
    out.assign(points.begin(), points.end());
    return;
  }
  // Clearing keeps the capacity for reuse. `out` must not be the same vector as `points`, or the
  // input would be emptied here.
  out.clear();
  const float step = 1.0f / static_cast<float>(vertexCount);
  // Advancing by two makes each arc start at the previous arc's end point; 13 points give 6 arcs.
  for (std::size_t i = 0; i + 2 < points.size(); i += 2) {
    const glm::vec3 p0 = points[i];
    const glm::vec3 p1 = points[i + 1];
    const glm::vec3 p2 = points[i + 2];
    // t is accumulated, not computed from a counter: rounding decides whether t = 1 is
    // sampled, and the figure's point count depends on it.
    float t = 0.0f;
    // A count of 4 steps by exactly 0.25 and samples 5 points, t = 1 included, so joints appear
    // twice. A count of 10 accumulates to just over 1 and samples only 10.
    do {
      const glm::vec3 a = p0 + (p1 - p0) * t;
      const glm::vec3 b = p1 + (p2 - p1) * t;
      out.push_back(a + (b - a) * t);
      t += step;
    } while (t <= 1.0f);
  }
}

}  // namespace orbitone
