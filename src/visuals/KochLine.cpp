/*
 * Drives a looped line stroke from audio levels. Set-up sizes the working buffers, hands the
 * stroke its first points and gives it a material; each frame recolours that material, blends the
 * inherited _position and _targetPosition sets and passes the result to the stroke. Set-up must
 * run first, because the frame step writes by index into buffers sized there.
 */
#include "visuals/KochLine.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace orbitone {

namespace {
// Built once so the per-frame colour calls construct no strings.
const std::string kTintColor = Material::kTintColor;
const std::string kEmissionColor = Material::kEmissionColor;
}  // namespace

void KochLine::onSetUp() {
  _lerpAudio.assign(static_cast<std::size_t>(_initiatorPointAmount), 0.0f);

  _lineStroke = object().component<LineStroke>();
  if (_lineStroke == nullptr) {
    logWarning("KochLine on ", object().path(), " has no line stroke; adding one");
    _lineStroke = object().add<LineStroke>();
  }
  _lineStroke->setEnabled(true);
  _lineStroke->setPointsInWorld(false);
  _lineStroke->setLoop(true);
  _lineStroke->setPoints(_position.data(), static_cast<int>(_position.size()));

  _lerpPosition.assign(_position.size(), glm::vec3(0.0f));

  _matInstance = _material ? _material->copy() : Material::create("KochLine");
  _matInstance->setColor(kTintColor, _color);
  _matInstance->setColor(kEmissionColor, _color * _emissionMultiplier);
  _lineStroke->setMaterial(_matInstance);
}

float KochLine::bandValue(const std::array<float, kCoarseBands>& bands, int index) const {
  return index >= 0 && index < kCoarseBands ? bands[static_cast<std::size_t>(index)] : 0.0f;
}

// A side with no entry in _audioBand gets level 0, which leaves its points on _position.
float KochLine::sideBand(int side) const {
  const auto i = static_cast<std::size_t>(side);
  return i < _audioBand.size() ? bandValue(_audioPeer->_audioBandBuffer, _audioBand[i]) : 0.0f;
}

void KochLine::onFrame() {
  if (_audioPeer == nullptr) return;

  if (_colorOnAudio) {
    const float v = _useBufferOnColor ? bandValue(_audioPeer->_audioBandBuffer, _audioBandMaterial)
                                      : bandValue(_audioPeer->_audioBand, _audioBandMaterial);
    const glm::vec4 c = _color * v * _emissionMultiplier;
    _matInstance->setColor(kTintColor, c);
    _matInstance->setColor(kEmissionColor, c);
  }

  // Without generations the stroke keeps the points it got at set-up; the colour above still
  // follows the audio.
  if (_generationCount == 0) return;

  const int n = _initiatorPointAmount;
  // The closing point belongs to no side, hence the - 1: 13 points on 3 sides give 12 / 3 = 4 per
  // side, so side 1 owns indices 4 to 7.
  const int pointsPerSide = (static_cast<int>(_position.size()) - 1) / n;
  auto place = [this](int k, float level) {
    const auto i = static_cast<std::size_t>(k);
    const float t = std::clamp(level, 0.0f, 1.0f);
    _lerpPosition[i] = _position[i] + (_targetPosition[i] - _position[i]) * t;
  };
  for (int side = 0; side < n; ++side) {
    _lerpAudio[static_cast<std::size_t>(side)] = sideBand(side);
    for (int j = 0; j < pointsPerSide; ++j)
      place(side * pointsPerSide + j, _lerpAudio[static_cast<std::size_t>(side)]);
  }
  // The loop stops before the closing point (index 12 in that case), so it is placed here with the
  // last side's level.
  place(n * pointsPerSide, _lerpAudio[static_cast<std::size_t>(n - 1)]);

  if (_useBezierCurves) {
    BezierCurve(_lerpPosition, _bezierVertexCount, _bezierPosition);
    _lineStroke->setPoints(_bezierPosition.data(), static_cast<int>(_bezierPosition.size()));
  } else {
    _lineStroke->setPoints(_lerpPosition.data(), static_cast<int>(_lerpPosition.size()));
  }
}

}  // namespace orbitone
