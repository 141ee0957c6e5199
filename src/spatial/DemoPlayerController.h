#pragma once
// First-person look and walk: the pointer turns the camera (pitch held within 80 degrees, yaw
// free) and the movement axes walk the character along the camera's view. It runs after every
// other per-frame step so it sees the frame's final input.
#include "platform/core/Component.h"

namespace orbitone {

class Camera;
class CharacterMover;

class DemoPlayerController : public Component {
 public:
  static constexpr float clampAngleDegrees = 80.0f;
  static constexpr float sensitivity = 2.0f;  // degrees per unit of pointer axis

  const char* typeName() const override { return "DemoPlayerController"; }

  Camera* mainCamera = nullptr;
  CharacterMover* characterController = nullptr;
  float movementSpeed = 5.0f;  // units per second
  float rotationX = 0.0f;      // pitch, degrees
  float rotationY = 0.0f;      // yaw, degrees

 protected:
  void onSetUp() override;
  void onLateFrame() override;
};

}  // namespace orbitone
