#pragma once
// A ribbon left behind by a moving object: every frame (late step) it notes where its object is
// in the world, and it forgets points older than its trail time. The width runs along the trail
// from the object (0) to the tail (1): width curve x width multiplier. The colour follows each
// point's life, from just made (0) to as old as the trail time (1): material x gradient, so a
// gradient fading to transparent dissolves the tail however fast the object moved. The
// end-cap vertex count is kept for the visuals that set it; ends are drawn square.
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "platform/render/Curve.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/Stroke.h"

namespace orbitone {

class TrailStroke : public Stroke {
 public:
  TrailStroke() = default;

  // Seconds a point stays on the trail.
  float time() const { return time_; }
  void setTime(float seconds) { time_ = seconds < 0.0f ? 0.0f : seconds; }
  // Room for the points of a trail `seconds` long at a high frame rate (a point a frame at
  // most), so a trail whose time follows the music never reallocates as it lengthens. Taken
  // for the current time on every late step; a caller that varies the time reserves its
  // longest.
  void reserveFor(float seconds);
  // A new point is kept once the object has moved this far from the last one.
  float minVertexDistance() const { return minVertexDistance_; }
  void setMinVertexDistance(float distance) { minVertexDistance_ = distance; }
  bool emitting() const { return emitting_; }
  void setEmitting(bool emitting) { emitting_ = emitting; }

  void setWidthCurve(Curve curve) { widthCurve_ = std::move(curve); }
  const std::optional<Curve>& widthCurve() const { return widthCurve_; }
  float widthScale() const { return widthScale_; }
  void setWidthScale(float multiplier) { widthScale_ = multiplier; }
  int endCapVertices() const { return endCapVertices_; }
  void setEndCapVertices(int count) { endCapVertices_ = count < 0 ? 0 : count; }

  void setMaterial(MaterialRef material) { material_ = std::move(material); }
  const MaterialRef& material() const { return material_; }
  void setColorGradient(Gradient gradient) { gradient_ = std::move(gradient); }

  // Forgets every point; the trail starts again from where the object is.
  void clear();
  // Points on the trail now, oldest first (the last one is the object's position).
  int pointCount() const { return static_cast<int>(points_.size()); }
  glm::vec3 position(int index) const;
  // How far through its life a point is (age / trail time, 0..1), as of the last late step.
  float lifeFraction(int index) const;

  std::unique_ptr<Component> cloneForCopy() const override;
  const char* typeName() const override { return "TrailStroke"; }

  std::span<const glm::vec3> ribbonPoints() const override { return points_; }
  glm::mat4 ribbonToWorld() const override { return glm::mat4(1.0f); }
  bool ribbonStartsAtEnd() const override { return true; }
  std::span<const float> ribbonColorFractions() const override { return life_; }
  float ribbonWidthAt(float fraction) const override;
  const Gradient* ribbonGradient() const override { return gradient_ ? &*gradient_ : nullptr; }
  const Material* ribbonMaterial() const override { return material_.get(); }

 protected:
  void onEnable() override;
  void onLateFrame() override;

 private:
  void dropOlderThan(double time);

  static constexpr float kMostPointsPerSecond = 144.0f;
  float time_ = 5.0f;
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
  float widthScale_ = 1.0f;
  int endCapVertices_ = 0;
  std::optional<Curve> widthCurve_;
  std::optional<Gradient> gradient_;
  MaterialRef material_;
  // Oldest first; the last entry follows the object until it has moved far enough to stay.
  std::vector<glm::vec3> points_;
  std::vector<double> times_;
  std::vector<float> life_;  // one per point, refreshed each late step
};

}  // namespace orbitone
