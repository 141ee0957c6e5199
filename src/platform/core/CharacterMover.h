#pragma once
// A simple character controller: it walks its object at a velocity given each frame, adds
// gravity while the object is above the ground plane, and stops it on that plane. There is no
// other collision.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace orbitone {

class CharacterMover : public Component {
 public:
  // Moves for this frame's time at the horizontal part of `velocity` (units per second); the
  // vertical part is ignored, as vertical motion comes from gravity alone.
  void move(glm::vec3 velocity);

  bool grounded() const { return grounded_; }
  float fallSpeed() const { return fallSpeed_; }

  const char* typeName() const override { return "CharacterMover"; }

  float gravity = 9.81f;      // units per second squared, pulling down
  float groundHeight = 0.0f;  // the plane's y in world space

 private:
  float fallSpeed_ = 0.0f;
  bool grounded_ = false;
};

}  // namespace orbitone
