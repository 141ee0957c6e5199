/*
 * Holds a polyline's points and computes its ribbon's width and placement. Writes outside the
 * current point count are dropped, so setPointCount() or setPoints() has to size the line before
 * setPoint() can fill it.
 */
#include "platform/render/LineStroke.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace orbitone {

void LineStroke::setPointCount(int count) {
  // A negative count empties the line; points gained by growing start at the origin.
  points_.resize(static_cast<std::size_t>(std::max(count, 0)), glm::vec3(0.0f));
}

void LineStroke::setPoint(int index, glm::vec3 point) {
  if (index < 0 || index >= pointCount()) return;
  points_[static_cast<std::size_t>(index)] = point;
}

glm::vec3 LineStroke::point(int index) const {
  if (index < 0 || index >= pointCount()) return glm::vec3(0.0f);
  return points_[static_cast<std::size_t>(index)];
}

void LineStroke::setPoints(const glm::vec3* points, int count) {
  count = std::max(count, 0);
  // A null pointer empties the line whatever the count says.
  if (!points) count = 0;
  if (points == points_.data() && static_cast<std::size_t>(count) <= points_.size()) {
    points_.resize(static_cast<std::size_t>(count));  // its own points: assign() may not alias
    return;
  }
  points_.assign(points, points + count);
}

// Start 0.2 and end 0.1 give 0.15 at fraction 0.5; a curve value of 2 there and a scale of 1 make
// it 0.3.
float LineStroke::widthAt(float fraction) const {
  float width = startWidth_ + (endWidth_ - startWidth_) * std::clamp(fraction, 0.0f, 1.0f);
  if (widthCurve_) width *= widthCurve_->evaluate(fraction);
  return width * widthScale_;
}

glm::mat4 LineStroke::ribbonToWorld() const {
  // World-space points must not be moved by the object's transform, hence the identity.
  return pointsInWorld_ ? glm::mat4(1.0f) : object().localToWorld();
}

std::unique_ptr<Component> LineStroke::cloneForCopy() const {
  auto copy = std::make_unique<LineStroke>();
  copyDrawableSettingsTo(*copy);
  copy->points_ = points_;
  copy->pointsInWorld_ = pointsInWorld_;
  copy->loop_ = loop_;
  copy->startWidth_ = startWidth_;
  copy->endWidth_ = endWidth_;
  copy->widthScale_ = widthScale_;
  copy->widthCurve_ = widthCurve_;
  copy->gradient_ = gradient_;
  copy->material_ = material_;  // shared like any template's material until a visual copies it
  return copy;
}

}  // namespace orbitone
