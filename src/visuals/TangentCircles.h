#pragma once
// A ring of circles squeezed between a large outer circle and a smaller inner one, each touching
// both. The ring turns with the music's amplitude; the two movement axes push the inner circle
// about and the ring's circles resize to stay tangent; circle i glows in its gradient colour
// when band i of the 64 bands passes a threshold, and can stretch upwards with that band.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "analysis/AudioPeerTan.h"
#include "platform/control/ControlError.h"
#include "platform/control/ControlValue.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "visuals/CircleTangent.h"

namespace orbitone {

class SceneObject;

class TangentCircles : public CircleTangent {
 public:
  const char* typeName() const override { return "TangentCircles"; }

  // Copied once per ring circle; it or its first child carries a mesh renderer.
  const SceneObject* _circlePrefab = nullptr;

 private:
  SceneObject* _innerCircleGO = nullptr;
  SceneObject* _outterCircleGO = nullptr;
  glm::vec4 _innerCircle{0.0f};
  glm::vec4 _outterCircle{0.0f};

 public:
  float _innerCircleRadius = 0.0f;
  float _outerCircleRadius = 0.0f;

 private:
  std::vector<glm::vec4> _tangentCircle;
  std::vector<SceneObject*> _tangentObject;

 public:
  int _circleAmount = 0;
  float _distOuterTangent = 0.0f;
  float _movementSmooth = 0.0f;
  float _radiusChangeSpeed = 0.0f;

 private:
  float _radiusChange = 0.0f;
  glm::vec2 _tsL{0.0f};
  glm::vec2 _tsLSmooth{0.0f};

 public:
  AudioPeerTan* _audioPeer = nullptr;
  MaterialRef _materialBase;

 private:
  std::vector<MaterialRef> _material;

 public:
  Gradient _gradient;
  float _thresholdEmission = 0.0f;
  float _emissionMultiplier = 0.0f;
  bool _emissionBuffer = false;
  bool _rotateBuffer = false;
  float _rotateSpeed = 0.0f;

 private:
  float _rotateTangentObjects = 0.0f;

 public:
  bool _scaleYOnAudio = false;
  bool _scaleBuffer = false;
  float _thresholdScale = 0.0f;
  float _scaleStart = 0.0f;
  glm::vec2 _scaleMinMax{0.0f};

  // What the tests and the control interface inspect.
  const std::vector<glm::vec4>& tangentCircles() const { return _tangentCircle; }
  const std::vector<SceneObject*>& tangentObjects() const { return _tangentObject; }
  const std::vector<MaterialRef>& materials() const { return _material; }
  glm::vec4 innerCircle() const { return _innerCircle; }
  glm::vec2 smoothedInput() const { return _tsLSmooth; }
  float ringAngle() const { return _rotateTangentObjects; }

 protected:
  // The ring is built at set-up, once its configured fields are in place (they are set after
  // the object is created), still before its first frame.
  void onSetUp() override;
  void onFrame() override;

 private:
  void PlayerInput();
  static constexpr int kMaxCircles = 64;  // circle i reads band i of the 64 bands

 private:
  static glm::vec4 circleOf(const Json& v) {
    if (!v.is_array() || v.size() != 4)
      throw ControlError("a circle must be an array of 4 numbers [x, y, z, radius]");
    glm::vec4 out;
    for (int i = 0; i < 4; ++i) {
      if (!v[i].is_number())
        throw ControlError("a circle must be an array of 4 numbers [x, y, z, radius]");
      out[i] = v[i].get<float>();
    }
    return out;
  }

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    // The geometry the circles are built from; circles come as [x, y, z, radius].
    s.addOperation("TangentCircle", [](Json a, Json b, float degree) {
      return controlValue(CircleTangent::TangentCircle(circleOf(a), circleOf(b), degree));
    });
    s.addOperation("RotatedTangent", [](float degree, float radius) {
      return controlValue(CircleTangent::RotatedTangent(degree, radius));
    });
    s.watchField("_circlePrefab", _circlePrefab)
        .watchField("_innerCircleGO", _innerCircleGO)
        .watchField("_outterCircleGO", _outterCircleGO)
        .watchField("_innerCircle", _innerCircle)
        .watchField("_outterCircle", _outterCircle)
        .watchField("_innerCircleRadius", _innerCircleRadius)
        .watchField("_outerCircleRadius", _outerCircleRadius)
        .watchField("_tangentCircle", _tangentCircle)
        .watchField("_tangentObject", _tangentObject)
        .watchField("_circleAmount", _circleAmount)
        .watchField("_distOuterTangent", _distOuterTangent)
        .watchField("_movementSmooth", _movementSmooth)
        .watchField("_radiusChangeSpeed", _radiusChangeSpeed)
        .watchField("_radiusChange", _radiusChange)
        .watchField("_tsL", _tsL)
        .watchField("_tsLSmooth", _tsLSmooth)
        .watchField("_audioPeer", _audioPeer)
        .watchField("_materialBase", _materialBase)
        .watchField("_material", _material)
        .watchField("_gradient", _gradient)
        .watchField("_thresholdEmission", _thresholdEmission)
        .watchField("_emissionMultiplier", _emissionMultiplier)
        .watchField("_emissionBuffer", _emissionBuffer)
        .watchField("_rotateBuffer", _rotateBuffer)
        .watchField("_rotateSpeed", _rotateSpeed)
        .watchField("_rotateTangentObjects", _rotateTangentObjects)
        .watchField("_scaleYOnAudio", _scaleYOnAudio)
        .watchField("_scaleBuffer", _scaleBuffer)
        .watchField("_thresholdScale", _thresholdScale)
        .watchField("_scaleStart", _scaleStart)
        .watchField("_scaleMinMax", _scaleMinMax);
  }
};

}  // namespace orbitone
