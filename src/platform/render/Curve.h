#pragma once
// A curve of keys (time, value, in and out tangents), evaluated as cubic Hermite segments.
// Before the first key and after the last it holds the end value. Callers that only need the
// keys themselves (the Koch generator's shape) read keys() directly.
#include <vector>

namespace orbitone {

struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<CurveKey> keys);
  // Constant value everywhere.
  static Curve constant(float value);
  // A straight line from (t0, v0) to (t1, v1).
  static Curve linear(float t0, float v0, float t1, float v1);
  // Keys joined by straight segments (tangents set to the slopes).
  static Curve polyline(std::vector<CurveKey> keys);

  // Adds a key in time order; returns its index.
  int addKey(CurveKey key);
  int addKey(float time, float value) { return addKey(CurveKey{time, value, 0.0f, 0.0f}); }
  const std::vector<CurveKey>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  const CurveKey& operator[](int index) const { return keys_.at(static_cast<std::size_t>(index)); }

  // 0 for an empty curve, the value for a single key.
  float evaluate(float time) const;

 private:
  std::vector<CurveKey> keys_;  // sorted by time
};

}  // namespace orbitone
