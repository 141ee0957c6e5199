#include "platform/render/TrailStroke.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace orbitone {

void TrailStroke::clear() {
  points_.clear();
  times_.clear();
  life_.clear();
}

float TrailStroke::lifeFraction(int index) const {
  if (index < 0 || index >= static_cast<int>(life_.size())) return 0.0f;
  return life_[static_cast<std::size_t>(index)];
}

glm::vec3 TrailStroke::position(int index) const {
  if (index < 0 || index >= pointCount()) return glm::vec3(0.0f);
  return points_[static_cast<std::size_t>(index)];
}

float TrailStroke::ribbonWidthAt(float fraction) const {
  float width = widthCurve_ ? widthCurve_->evaluate(fraction) : 1.0f;
  return width * widthScale_;
}

void TrailStroke::onEnable() {
  // Coming back after a pause must not draw a streak across the jump.
  clear();
}

void TrailStroke::dropOlderThan(double time) {
  std::size_t stale = 0;
  // While emitting, the head (last point) is where the object is now and never goes stale;
  // a trail that stopped emitting ages away entirely.
  const std::size_t keep = emitting_ ? 1 : 0;
  while (stale + keep < times_.size() && times_[stale] < time) ++stale;
  if (stale == 0) return;
  points_.erase(points_.begin(), points_.begin() + static_cast<long>(stale));
  times_.erase(times_.begin(), times_.begin() + static_cast<long>(stale));
}

void TrailStroke::reserveFor(float seconds) {
  const auto most = static_cast<std::size_t>(std::ceil(seconds * kMostPointsPerSecond)) + 2;
  if (points_.capacity() >= most) return;
  points_.reserve(most);
  times_.reserve(most);
  life_.reserve(most);
}

void TrailStroke::onLateFrame() {
  const double now = runtime().clock().time();
  const glm::vec3 here = object().position();
  if (emitting_) reserveFor(time_);
  if (emitting_) {
    if (points_.empty()) {
      points_.push_back(here);
      times_.push_back(now);
    }
    // The head follows the object; it stays behind once it is far enough from the point before.
    points_.back() = here;
    times_.back() = now;
    const std::size_t n = points_.size();
    if (n == 1 || glm::distance(points_[n - 2], here) >= minVertexDistance_) {
      points_.push_back(here);
      times_.push_back(now);
    }
  }
  dropOlderThan(now - time_);
  life_.resize(times_.size());
  for (std::size_t i = 0; i < times_.size(); ++i) {
    const double age = now - times_[i];
    life_[i] = time_ > 0.0f ? static_cast<float>(std::clamp(age / time_, 0.0, 1.0)) : 0.0f;
  }
}

std::unique_ptr<Component> TrailStroke::cloneForCopy() const {
  auto copy = std::make_unique<TrailStroke>();
  copyDrawableSettingsTo(*copy);
  copy->time_ = time_;
  copy->minVertexDistance_ = minVertexDistance_;
  copy->emitting_ = emitting_;
  copy->widthScale_ = widthScale_;
  copy->endCapVertices_ = endCapVertices_;
  copy->widthCurve_ = widthCurve_;
  copy->gradient_ = gradient_;
  copy->material_ = material_;
  return copy;
}

}  // namespace orbitone
