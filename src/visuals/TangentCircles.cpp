/*
 * Builds the ring once at set-up and then recomputes it every frame. Set-up fills three parallel
 * lists (circle geometry, scene object, material) that share one index, which also picks the audio
 * band. Each frame first moves the inner circle from the input, then advances the ring angle by
 * the amplitude, solves each tangent circle from both, and finally recolours the materials.
 * Circles are held as a vec4 with the centre in xyz and the radius in w.
 */
#include "visuals/TangentCircles.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/MeshDrawable.h"

namespace orbitone {

namespace {

// Built once so the per-frame colour calls construct no strings.
const std::string kColor = Material::kColor;
const std::string kEmissionColor = Material::kEmissionColor;
// World units between two neighbouring circles across the ring's plane: far above the depth
// buffer's resolution at the camera's distance, far below what the eye sees.
constexpr float kDepthStagger = 0.01f;

float lerpClamped(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void TangentCircles::onSetUp() {
  _innerCircle = {0, 0, 0, _innerCircleRadius};
  _outterCircle = {0, 0, 0, _outerCircleRadius};
  // The index of a circle is also its index into the 64-band arrays, so the cap must come before
  // the lists are sized.
  if (_circleAmount > kMaxCircles) {
    logWarning("TangentCircles on ", object().path(), ": ", _circleAmount,
               " circles asked for, the 64 bands feed ", kMaxCircles);
    _circleAmount = kMaxCircles;
  }
  // A negative count becomes 0 before the cast, which would otherwise turn it into a huge unsigned
  // size.
  const auto n = static_cast<std::size_t>(std::max(_circleAmount, 0));
  _tangentCircle.assign(n, glm::vec4(0.0f));
  _tangentObject.assign(n, nullptr);
  _material.assign(n, nullptr);
  if (_circlePrefab == nullptr) {
    logWarning("TangentCircles on ", object().path(), " has no circle template; no circles");
    _circleAmount = 0;
    // With the lists empty, both loops of the frame step run zero times.
    _tangentCircle.clear();
    _tangentObject.clear();
    _material.clear();
    return;
  }

  for (std::size_t i = 0; i < n; ++i) {
    // Copied beside the template (at its own placement), then moved under this object.
    SceneObject* copy = runtime().clone(*_circlePrefab, _circlePrefab->parent());
    copy->setParent(&object(), true);
    _tangentObject[i] = copy;
    // Each circle gets its own material, since the frame step writes a different colour to each
    // one.
    MaterialRef material = _materialBase ? _materialBase->copy() : Material::create("Circle");
    material->enableKeyword(Material::kEmissionKeyword);
    _material[i] = material;
    MeshDrawable* drawable = copy->component<MeshDrawable>();
    if (drawable == nullptr && copy->childCount() > 0)
      drawable = copy->child(0)->component<MeshDrawable>();
    if (drawable != nullptr) drawable->setMaterial(material);
  }
}

void TangentCircles::PlayerInput() {
  const Input& input = Input::of(runtime());
  const float H = input.axis(InputAxis::Horizontal);
  const float V = input.axis(InputAxis::Vertical);
  _tsL = {H, V};
  // Exponential smoothing: s = 1 follows the axis at once, s = 0 never moves. With s = 0.1 and the
  // axis held at 1 from rest, the value goes 0.1, then 0.19.
  const float s = _movementSmooth;
  _tsLSmooth.x = s * H + (1.0f - s) * _tsLSmooth.x;
  _tsLSmooth.y = s * V + (1.0f - s) * _tsLSmooth.y;
  // The gap is how far the inner centre can move before the circles touch. With radii 10 and 4 and
  // _distOuterTangent 0.25, full push on one axis moves it 6 * 0.75 = 4.5, leaving 1.5 of
  // clearance.
  const float gap = _outterCircle.w - _innerCircle.w;
  const float k = 1.0f - _distOuterTangent;
  const float dt = static_cast<float>(runtime().clock().deltaTime());
  _innerCircle = {_outterCircle.x + _tsLSmooth.x * gap * k, 0.0f,
                  _outterCircle.z + k * gap * _tsLSmooth.y,
                  _innerCircle.w + _radiusChange * dt * _radiusChangeSpeed};
}

void TangentCircles::onFrame() {
  // Without an analyser the whole frame is skipped, input included.
  if (_audioPeer == nullptr) return;
  PlayerInput();

  const float dt = static_cast<float>(runtime().clock().deltaTime());
  _rotateTangentObjects +=
      _rotateSpeed * dt * (_rotateBuffer ? _audioPeer->_AmplitudeBuffer : _audioPeer->_Amplitude);

  const int n = static_cast<int>(_tangentObject.size());
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Even spacing on top of the accumulated turn: with 8 circles, circle 3 sits 135 degrees past
    // the ring angle.
    const glm::vec4 circle = FindTangentCircle(
        _outterCircle, _innerCircle, _rotateTangentObjects + (360.0f / float(n)) * float(i));
    _tangentCircle[k] = circle;
    SceneObject* o = _tangentObject[k];
    // The circles overlap in one plane: each sits a hair further out of it than the one before,
    // so the overlaps are drawn in one order instead of splintering as they fight for depth.
    o->setLocalPosition(glm::vec3(circle) + glm::vec3(0.0f, kDepthStagger * float(i), 0.0f));
    const float d = 2.0f * circle.w;
    const float buffered = _audioPeer->_audioBandBuffer64[k];
    // The threshold is tested on the buffered level even when the stretch uses the raw one. With
    // _scaleStart 1, _scaleMinMax (0, 4) and a level of 0.5, the height is 1 + 2 = 3.
    if (!_scaleYOnAudio) {
      o->setLocalScale({d, d, d});
    } else if (buffered > _thresholdScale) {
      const float v = _scaleBuffer ? buffered : _audioPeer->_audioBand64[k];
      o->setLocalScale({d, _scaleStart + lerpClamped(_scaleMinMax.x, _scaleMinMax.y, v), d});
    } else {
      o->setLocalScale({d, _scaleStart, d});
    }
  }

  for (int j = 0; j < n; ++j) {
    const auto k = static_cast<std::size_t>(j);
    const glm::vec4 g = _gradient.evaluate((1.0f / float(n)) * float(j));
    Material& material = *_material[k];
    // The dim base colour is written first because the buffered glow below may replace it.
    material.setColor(kColor, g * 0.1f);
    const float buffered = _audioPeer->_audioBandBuffer64[k];
    if (buffered > _thresholdEmission) {
      if (_emissionBuffer) {
        const glm::vec4 glow = g * buffered * _emissionMultiplier;
        material.setColor(kEmissionColor, glow);
        material.setColor(kColor, glow);
      } else {
        material.setColor(kEmissionColor, g * _audioPeer->_audioBand64[k] * _emissionMultiplier);
      }
    } else {
      // Clears the glow left from an earlier frame, as materials keep their last colour.
      material.setColor(kEmissionColor, {0, 0, 0, 1});
    }
  }
}

}  // namespace orbitone
