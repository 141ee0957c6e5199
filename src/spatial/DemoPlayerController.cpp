#include "spatial/DemoPlayerController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/CharacterMover.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace orbitone {

namespace {

// Pitch and yaw of a rotation built as yaw * pitch * roll (the order setLocalEulerDegrees
// uses), read from where it points the forward axis. Signed: a camera tilted slightly up reads
// a small negative pitch rather than nearly a full turn, so the pitch limit keeps it where it
// was instead of flipping it to the opposite limit.
glm::vec2 pitchAndYawDegrees(glm::quat rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  const float pitch = std::asin(std::clamp(-forward.y, -1.0f, 1.0f));
  const float yaw = std::atan2(forward.x, forward.z);
  return glm::degrees(glm::vec2(pitch, yaw));
}

}  // namespace

void DemoPlayerController::onSetUp() {
  characterController = object().component<CharacterMover>();
  if (mainCamera) {
    const glm::vec2 angles = pitchAndYawDegrees(mainCamera->object().localRotation());
    rotationX = angles.x;
    rotationY = angles.y;
  }
}

void DemoPlayerController::onLateFrame() {
  const Input& input = Input::of(runtime());
  float dx = input.axis(InputAxis::MouseX);
  float dy = -input.axis(InputAxis::MouseY);
  // The pointer jump that comes with a new touch is not a look.
  if (input.touchCount() > 0 && input.touch(0).phase == TouchPhase::Began) dx = dy = 0.0f;

  rotationX += sensitivity * dy;
  rotationY += sensitivity * dx;
  rotationX = std::clamp(rotationX, -clampAngleDegrees, clampAngleDegrees);
  if (!mainCamera) return;
  SceneObject& camera = mainCamera->object();
  camera.setLocalEulerDegrees(glm::vec3(rotationX, rotationY, 0.0f));

  const glm::vec3 walk = camera.localRotation() * glm::vec3(input.axis(InputAxis::Horizontal), 0.0f,
                                                            input.axis(InputAxis::Vertical));
  if (characterController)
    characterController->move(glm::vec3(walk.x * movementSpeed, 0.0f, walk.z * movementSpeed));
}

}  // namespace orbitone
