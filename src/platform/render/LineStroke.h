#pragma once
// A polyline drawn as a camera-facing, anti-aliased ribbon. Points are in the object's local
// space (they follow its transform) or in world space. A loop joins the last point back to the
// first. Width runs from the start width to the end width along the line, times the width curve
// when one is set; widths are in world units.
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/Curve.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/Stroke.h"

namespace orbitone {

class LineStroke : public Stroke {
 public:
  LineStroke() = default;

  void setPointCount(int count);
  int pointCount() const { return static_cast<int>(points_.size()); }
  // Out-of-range indices are ignored (and read as the origin).
  void setPoint(int index, glm::vec3 point);
  glm::vec3 point(int index) const;
  // Replaces every point (the count becomes `count`).
  void setPoints(const glm::vec3* points, int count);
  void setPoints(std::span<const glm::vec3> points) {
    setPoints(points.data(), static_cast<int>(points.size()));
  }
  std::span<const glm::vec3> points() const { return points_; }

  bool pointsInWorld() const { return pointsInWorld_; }
  void setPointsInWorld(bool world) { pointsInWorld_ = world; }
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }

  void setWidth(float width) { setWidth(width, width); }
  void setWidth(float start, float end) {
    startWidth_ = start;
    endWidth_ = end;
  }
  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void setWidthCurve(Curve curve) { widthCurve_ = std::move(curve); }
  void clearWidthCurve() { widthCurve_.reset(); }
  const std::optional<Curve>& widthCurve() const { return widthCurve_; }
  void setWidthScale(float multiplier) { widthScale_ = multiplier; }
  float widthScale() const { return widthScale_; }
  // Width at a fraction 0..1 of the line's length.
  float widthAt(float fraction) const;

  void setMaterial(MaterialRef material) { material_ = std::move(material); }
  const MaterialRef& material() const { return material_; }
  // Colour along the line (0..1), multiplied with the material's colour. White when unset.
  void setColorGradient(Gradient gradient) { gradient_ = std::move(gradient); }
  void clearColorGradient() { gradient_.reset(); }
  const std::optional<Gradient>& colorGradient() const { return gradient_; }

  std::unique_ptr<Component> cloneForCopy() const override;
  const char* typeName() const override { return "LineStroke"; }

  std::span<const glm::vec3> ribbonPoints() const override { return points_; }
  glm::mat4 ribbonToWorld() const override;
  bool ribbonLoops() const override { return loop_; }
  float ribbonWidthAt(float fraction) const override { return widthAt(fraction); }
  const Gradient* ribbonGradient() const override { return gradient_ ? &*gradient_ : nullptr; }
  const Material* ribbonMaterial() const override { return material_.get(); }

 private:
  std::vector<glm::vec3> points_;
  bool pointsInWorld_ = true;
  bool loop_ = false;
  float startWidth_ = 0.1f;
  float endWidth_ = 0.1f;
  float widthScale_ = 1.0f;
  std::optional<Curve> widthCurve_;
  std::optional<Gradient> gradient_;
  MaterialRef material_;
};

}  // namespace orbitone
