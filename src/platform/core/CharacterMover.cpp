/*
 * Applies gravity to a stored fall speed, then moves the object in one step and sets it back on
 * the ground plane if that step went below it.
 */
#include "platform/core/CharacterMover.h"

#include "platform/core/Runtime.h"

namespace orbitone {

void CharacterMover::move(glm::vec3 velocity) {
  const auto dt = static_cast<float>(runtime().clock().deltaTime());
  SceneObject& self = object();
  glm::vec3 position = self.position();
  if (position.y > groundHeight) {
    // Uses scaled time, so at time scale 0 nothing moves.
    fallSpeed_ += gravity * dt;
  } else {
    fallSpeed_ = 0.0f;
  }
  position += glm::vec3(velocity.x, -fallSpeed_, velocity.z) * dt;
  grounded_ = position.y <= groundHeight;
  if (grounded_) {
    position.y = groundHeight;
    fallSpeed_ = 0.0f;
  }
  self.setPosition(position);
}

}  // namespace orbitone
