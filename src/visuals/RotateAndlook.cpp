/*
 * Fixes a centre point at set-up and turns the object about it each frame.
 */
#include "visuals/RotateAndlook.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace orbitone {

void RotateAndlook::onSetUp() {
  // Read once, so the orbit does not follow a target that moves later.
  point = target ? target->position() : object().position();
  if (mainCamera) mainCamera->object().lookAt(point);
}

void RotateAndlook::onFrame() {
  const float dt = static_cast<float>(runtime().clock().deltaTime());
  object().rotateAround(point, glm::vec3(0, 1, 0), dt * 20.0f * speedMod);
}

}  // namespace orbitone
