/*
 * Evaluates keyframe curves by finding the segment around a time and blending its two keys.
 * Evaluation searches by halving, so the constructor sorts the keys and insertion keeps them in
 * order. Straight-line curves use the same cubic, with tangents set to each segment's slope.
 */
#include "platform/render/Curve.h"

#include <algorithm>
#include <cmath>

namespace orbitone {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::constant(float value) {
  return Curve({{0.0f, value, 0.0f, 0.0f}});
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
  return polyline({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

Curve Curve::polyline(std::vector<CurveKey> keys) {
  Curve curve(std::move(keys));
  auto& k = curve.keys_;
  for (std::size_t i = 0; i + 1 < k.size(); ++i) {
    float span = k[i + 1].time - k[i].time;
    float slope = span > 0.0f ? (k[i + 1].value - k[i].value) / span : 0.0f;
    k[i].outTangent = slope;
    k[i + 1].inTangent = slope;
  }
  return curve;
}

int Curve::addKey(CurveKey key) {
  // The search finds the first strictly later key, so a key with an existing time goes after its
  // equals.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float time, const CurveKey& k) { return time < k.time; });
  auto inserted = keys_.insert(at, key);
  return static_cast<int>(inserted - keys_.begin());
}

float Curve::evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // NaN must stop here: it compares false with every key, so the search below would return end().
  if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const CurveKey& k) { return t < k.time; });
  const CurveKey& a = *(next - 1);
  const CurveKey& b = *next;
  float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  // An infinite tangent would turn the sum below into infinity or NaN.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // stepped key
  float s = (time - a.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are per unit of time, hence the span factor. Keys (0, 0) and (2, 6) with slope 3 give
  // 0.75 + 3 - 0.75 = 3 at time 1.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace orbitone
