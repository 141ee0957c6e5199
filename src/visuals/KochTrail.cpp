/*
 * Clones one trail object per initiator corner at set-up, then each frame moves the clones along
 * the figure and maps band levels to their glow, width and lifetime. Movement and AudioBehaviour
 * share the _trail list that onSetUp builds; an entry keeps the index and position of the point it
 * is heading for, so the walk carries on from frame to frame. With no template the list stays
 * empty and both steps loop over nothing.
 */
#include "visuals/KochTrail.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace orbitone {

namespace {

// Built once so the per-frame colour calls construct no strings.
const std::string kEmissionColor = Material::kEmissionColor;
const std::string kColor = Material::kColor;

constexpr float kSnapDistance = 0.05f;

float lerpClamped(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

glm::vec4 lerpClamped(glm::vec4 a, glm::vec4 b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Covers at most maxDistance and lands exactly on `to` instead of overshooting: a gap of 3 with
// maxDistance 0.5 moves a sixth of the way. The zero test keeps the division below from seeing a
// zero length.
glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxDistance) {
  const glm::vec3 gap = to - from;
  const float distance = glm::length(gap);
  if (distance <= maxDistance || distance == 0.0f) return to;
  return from + gap / distance * maxDistance;
}

}  // namespace

int KochTrail::bandOf(std::size_t trail) const {
  if (trail >= _audioBand.size()) return -1;
  const int band = _audioBand[trail];
  return band >= 0 && band < kCoarseBands ? band : -1;
}

void KochTrail::onSetUp() {
  const int n = _initiatorPointAmount;
  _startColor = {0, 0, 0, 0};
  _endColor = {0, 0, 0, 1};
  // Emptied before the template check, so the early return leaves no entries from an earlier
  // set-up.
  _trail.clear();
  if (_trailPrefab == nullptr) {
    logWarning("KochTrail on ", object().path(), " has no trail template; no trails");
    return;
  }
  _trail.reserve(static_cast<std::size_t>(n));

  for (int i = 0; i < n; ++i) {
    SceneObject* copy =
        runtime().clone(*_trailPrefab, &object(), object().position(), glm::quat(1, 0, 0, 0));
    TrailObject trail;
    trail.GO = copy;
    trail.Trail = copy->component<TrailStroke>();
    if (trail.Trail == nullptr) {
      logWarning("KochTrail on ", object().path(), ": the trail template has no trail stroke");
      trail.Trail = copy->add<TrailStroke>();
    }
    trail.Trail->setMaterial(_trailMaterial ? _trailMaterial->copy()
                                            : Material::create("KochTrail"));
    // Samples the gradient at i / n: four trails take 0, 0.25, 0.5 and 0.75, so its end at 1 is
    // not reached.
    trail.EmissionColor = _trailColor.evaluate((1.0f / static_cast<float>(n)) * float(i));
    trail.Trail->setEndCapVertices(_trailEndCapVertices);
    trail.Trail->setWidthCurve(_trailWidthCurve);

    glm::vec3 start;
    if (_generationCount >= 1) {
      const std::vector<glm::vec3>& path = _useBezierCurves ? _bezierPosition : _position;
      // With 13 points and 3 trails the step is 4: the trails start at indices 0, 4 and 8 and head
      // for 1, 5 and 9.
      const int step = static_cast<int>(path.size()) / n;
      const auto first = static_cast<std::size_t>(i * step);
      start = path[first];
      trail.CurrentTargetNum = i * step + 1;
      trail.TargetPosition = path[first + 1];
    } else {
      start = _position[static_cast<std::size_t>(i)];
      trail.CurrentTargetNum = i + 1;
      // The last corner heads for index n, so _position must hold at least n + 1 points.
      trail.TargetPosition = _position[static_cast<std::size_t>(i) + 1];
    }
    copy->setLocalPosition(start);
    _trail.push_back(trail);
  }
}

void KochTrail::onFrame() {
  if (_audioPeer == nullptr) return;
  Movement();
  AudioBehaviour();
}

void KochTrail::Movement() {
  // Amplitude is clamped to 0..1: a range of 1 to 5 gives speed 3 at 0.5 and stays at 5 above 1.
  _lerpPosSpeed = lerpClamped(_speedMinMax.x, _speedMinMax.y, _audioPeer->_Amplitude);
  const bool followSmoothed = _useBezierCurves && _generationCount >= 1;
  const std::vector<glm::vec3>& path = followSmoothed ? _bezierPosition : _targetPosition;
  const int last = static_cast<int>(followSmoothed ? _bezierPosition.size() : _position.size()) - 1;
  const float maxStep = static_cast<float>(runtime().clock().deltaTime()) * _lerpPosSpeed;

  for (TrailObject& trail : _trail) {
    glm::vec3 here = trail.GO->localPosition();
    _distanceSnap = glm::distance(here, trail.TargetPosition);
    // On arrival the trail jumps onto its target, takes the next one and still moves on in this
    // frame. The target is a stored copy, so a path that changes shape is noticed only at the next
    // arrival.
    if (_distanceSnap < kSnapDistance) {
      here = trail.TargetPosition;
      // A closed figure's last point repeats its first, so the lap goes on from index 1.
      trail.CurrentTargetNum = trail.CurrentTargetNum < last ? trail.CurrentTargetNum + 1 : 1;
      // `last` may come from _position while `path` is _targetPosition; if path is shorter, the
      // old target is kept instead of reading past its end.
      if (trail.CurrentTargetNum < static_cast<int>(path.size()))
        trail.TargetPosition = path[static_cast<std::size_t>(trail.CurrentTargetNum)];
    }
    trail.GO->setLocalPosition(moveTowards(here, trail.TargetPosition, maxStep));
  }
}

void KochTrail::AudioBehaviour() {
  for (std::size_t i = 0; i < _trail.size(); ++i) {
    TrailObject& trail = _trail[i];
    const int band = bandOf(i);
    // A trail without a valid band gets level 0, and so _startColor and the x ends of the width
    // and time ranges.
    const float b = band >= 0 ? _audioPeer->_audioBand[static_cast<std::size_t>(band)] : 0.0f;
    const float bb =
        band >= 0 ? _audioPeer->_audioBandBuffer[static_cast<std::size_t>(band)] : 0.0f;
    Material& material = *trail.Trail->material();
    material.setColor(kEmissionColor,
                      lerpClamped(_startColor, trail.EmissionColor * _colorMultiplier, b));
    material.setColor(kColor, lerpClamped(_startColor, _endColor, b));
    trail.Trail->setWidthScale(lerpClamped(_widthMinMax.x, _widthMinMax.y, bb));
    // Asks for the longer of the two times, so the amount does not vary with the level or with the
    // order of the pair.
    trail.Trail->reserveFor(std::max(_trailTimeMinMax.x, _trailTimeMinMax.y));
    trail.Trail->setTime(lerpClamped(_trailTimeMinMax.x, _trailTimeMinMax.y, bb));
  }
}

}  // namespace orbitone
