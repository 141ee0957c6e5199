/*
 * Turns anchors, size and origin into a box, taking each parent box from the nearest ancestor that
 * has a rectangle.
 */
#include "platform/ui/AnchoredRect.h"

#include "platform/core/SceneObject.h"

namespace orbitone {

UiBox AnchoredRect::resolve(const UiBox& parent) const {
  const glm::vec2 span = parent.size();
  const glm::vec2 low = parent.min + anchorFrom * span;
  const glm::vec2 high = parent.min + anchorTo * span;
  // With anchors 0 and 1 in a parent 200 wide, size -20 gives a width of 180; with origin 0.5 it
  // runs from 10 to 190.
  const glm::vec2 boxSize = (high - low) + size;
  // The anchored point: where the origin lands when `position` is zero.
  const glm::vec2 anchored = low + (high - low) * origin + position_;
  UiBox box;
  box.min = anchored - boxSize * origin;
  box.max = box.min + boxSize;
  return box;
}

UiBox AnchoredRect::resolveInTree(const UiBox& screen) const {
  // Ancestors without a rectangle are skipped, not treated as empty boxes.
  for (SceneObject* up = object().parent(); up; up = up->parent())
    if (const auto* rect = up->component<AnchoredRect>())
      return resolve(rect->resolveInTree(screen));
  return resolve(screen);
}

std::unique_ptr<Component> AnchoredRect::cloneForCopy() const {
  auto copy = std::make_unique<AnchoredRect>();
  copy->anchorFrom = anchorFrom;
  copy->anchorTo = anchorTo;
  copy->origin = origin;
  copy->size = size;
  copy->position_ = position_;
  return copy;
}

}  // namespace orbitone
