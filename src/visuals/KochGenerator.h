#pragma once
// Builds the point sets of a closed Koch figure once, when its object is created: a regular
// polygon in one coordinate plane, then generation steps that replace every edge by the shape
// of a curve's keys pushed sideways. The flat set lies on the straight edges of the last step,
// the bent set is the same points pushed out, and the smoothed set is the bent one drawn as
// quadratic Bezier arcs. Subclasses move their strokes between these sets to the music.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/control/ControlError.h"
#include "platform/control/ControlValue.h"
#include "platform/core/Component.h"
#include "platform/render/Curve.h"

namespace orbitone {

class KochGenerator : public Component {
 public:
  enum _axis : int { XAxis = 0, YAxis = 1, ZAxis = 2 };
  enum _initiator : int {
    Triangle = 0,
    Square = 1,
    Pentagon = 2,
    Hexagon = 3,
    Heptagon = 4,
    Octagon = 5
  };

  struct LineSegment {
    glm::vec3 StartPosition{0.0f};
    glm::vec3 EndPosition{0.0f};
    glm::vec3 Direction{0.0f};
    float Length = 0.0f;
  };
  struct StartGen {
    bool outwards = false;
    float scale = 0.0f;
  };

  // What the screen configures. The figure is built when the object is created, before any
  // field could be set afterwards, so the configuration comes with the constructor.
  struct Settings {
    _axis axis = XAxis;
    _initiator initiator = Triangle;
    Curve _generator;
    std::vector<StartGen> _startGen;
    bool _useBezierCurves = false;
    int _bezierVertexCount = 0;
    float _initiatorSize = 0.0f;
  };

  KochGenerator() = default;
  explicit KochGenerator(Settings settings);

  const char* typeName() const override { return "KochGenerator"; }

  // Read-only views for whoever inspects the figure (tests, the control interface).
  const std::vector<glm::vec3>& flatPoints() const { return _position; }
  const std::vector<glm::vec3>& bentPoints() const { return _targetPosition; }
  const std::vector<glm::vec3>& smoothedPoints() const { return _bezierPosition; }
  int generationCount() const { return _generationCount; }
  int initiatorPointAmount() const { return _initiatorPointAmount; }

  // Point count, initial rotation and step angle (degrees) of an initiator; unknown values
  // give a triangle without initial rotation.
  struct PolygonShape {
    int points;
    float initialRotation;
    float stepAngle;
  };
  static PolygonShape polygonShape(_initiator initiator);

  // Quadratic Bezier arcs through consecutive point triples (0-1-2, 2-3-4, ...), each sampled
  // by stepping t by 1 / vertexCount in single precision while t <= 1. A trailing point that
  // completes no triple is dropped. A vertex count below 1 cannot step t forward, so the points
  // are returned unsmoothed.
  static std::vector<glm::vec3> BezierCurve(const std::vector<glm::vec3>& points, int vertexCount);
  // The same into `out`, reusing its storage: for callers that smooth every frame.
  static void BezierCurve(const std::vector<glm::vec3>& points, int vertexCount,
                          std::vector<glm::vec3>& out);

 protected:
  // The control interface reads the protected and private fields too (read-only).
  void onLoad() override;

  // One generation step on a closed figure (last point equal to the first).
  void KochGenerate(std::vector<glm::vec3> positions, bool outwards, float generatorMultiplier);

  _axis axis = XAxis;
  _initiator initiator = Triangle;
  Curve _generator;

 public:
  std::vector<StartGen> _startGen;

 protected:
  std::vector<CurveKey> _keys;
  bool _useBezierCurves = false;
  int _bezierVertexCount = 0;
  int _generationCount = 0;
  int _initiatorPointAmount = 0;

 private:
  std::vector<glm::vec3> _initiatorPoint;
  glm::vec3 _rotateVector{0.0f};
  glm::vec3 _rotateAxis{0.0f};
  float _initialRotation = 0.0f;

 protected:
  float _initiatorSize = 0.0f;
  std::vector<glm::vec3> _position;
  std::vector<glm::vec3> _targetPosition;
  std::vector<glm::vec3> _bezierPosition;

 private:
  std::vector<LineSegment> _lineSegment;

 public:
  float _lengthOfSides = 0.0f;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("axis", axis)
        .watchField("initiator", initiator)
        .watchField("_generator", _generator)
        .watchField("_startGen", _startGen)
        .watchField("_keys", _keys)
        .watchField("_useBezierCurves", _useBezierCurves)
        .watchField("_bezierVertexCount", _bezierVertexCount)
        .watchField("_generationCount", _generationCount)
        .watchField("_initiatorPointAmount", _initiatorPointAmount)
        .watchField("_initiatorPoint", _initiatorPoint)
        .watchField("_rotateVector", _rotateVector)
        .watchField("_rotateAxis", _rotateAxis)
        .watchField("_initialRotation", _initialRotation)
        .watchField("_initiatorSize", _initiatorSize)
        .watchField("_position", _position)
        .watchField("_targetPosition", _targetPosition)
        .watchField("_bezierPosition", _bezierPosition)
        .watchField("_lineSegment", _lineSegment)
        .watchField("_lengthOfSides", _lengthOfSides);
    // The public operations; the point lists come as [[x, y, z], ...].
    s.addOperation("BezierCurve", [](Json points, int vertexCount) {
      if (!points.is_array()) throw ControlError("points must be an array of [x, y, z]");
      if (vertexCount < 0 || vertexCount > 1000) throw ControlError("vertexCount must be 0..1000");
      std::vector<glm::vec3> in;
      for (const Json& p : points) {
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
            !p[2].is_number())
          throw ControlError("points must be an array of [x, y, z]");
        in.emplace_back(p[0].template get<float>(), p[1].template get<float>(),
                        p[2].template get<float>());
      }
      if (in.size() > 10000) throw ControlError("at most 10000 points");
      return BezierCurve(in, vertexCount);
    });
    s.addOperation("flatPoints", [this] { return flatPoints(); });
    s.addOperation("bentPoints", [this] { return bentPoints(); });
    s.addOperation("smoothedPoints", [this] { return smoothedPoints(); });
    s.addOperation("generationCount", [this] { return generationCount(); });
    s.addOperation("initiatorPointAmount", [this] { return initiatorPointAmount(); });
  }
};

}  // namespace orbitone
