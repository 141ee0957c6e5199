#include "platform/ui/DragHandle.h"

#include "platform/core/SceneObject.h"

namespace orbitone {

namespace {

// A handle larger than its parent cannot fit either way; it is held centred over the range
// instead of jumping between the two edges.
float clampTo(float value, float low, float high) {
  if (low > high) return 0.5f * (low + high);
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

}  // namespace

void DragHandle::press(glm::vec2 pointer) {
  pressed_ = true;
  pressPosition_ = glm::vec2(object().localPosition());
  pressPointer_ = pointer;
}

glm::vec2 DragHandle::clampInsideParent(glm::vec2 position) const {
  return {clampTo(position.x, parentRect.min.x - rect.min.x, parentRect.max.x - rect.max.x),
          clampTo(position.y, parentRect.min.y - rect.min.y, parentRect.max.y - rect.max.y)};
}

void DragHandle::dragTo(glm::vec2 pointer) {
  if (!pressed_) return;
  const glm::vec2 moved = clampInsideParent(pressPosition_ + (pointer - pressPointer_));
  SceneObject& self = object();
  self.setLocalPosition(glm::vec3(moved, self.localPosition().z));
  if (controlledSource_) controlledSource_->setPosition(glm::vec3(moved, 0.0f));
}

}  // namespace orbitone
