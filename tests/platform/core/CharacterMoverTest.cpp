#include "platform/core/CharacterMover.h"

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"

namespace orbitone {
namespace {

// Moves its object at a fixed velocity every frame, as a walking controller does.
class Walker : public Component {
 public:
  glm::vec3 velocity{0.0f};

 protected:
  void onFrame() override { object().component<CharacterMover>()->move(velocity); }
};

TEST(CharacterMoverTest, FallsUnderGravityToTheGroundThenWalksAtItsVelocity) {
  Runtime runtime;
  SceneObject* body = runtime.createObject("Body");
  body->setPosition({0.0f, 2.0f, 0.0f});
  auto* mover = body->add<CharacterMover>();
  auto* walker = body->add<Walker>();
  walker->velocity = {3.0f, 50.0f, -1.0f};  // the vertical part is gravity's alone

  runtime.stepFrames(10, 0.05);  // half a second: falls about g t^2 / 2, 1.2 units
  EXPECT_FALSE(mover->grounded());
  EXPECT_NEAR(body->position().y, 2.0f - 9.81f * 0.05f * 0.05f * 55.0f, 1e-3f);
  EXPECT_NEAR(body->position().x, 1.5f, 1e-4f);
  EXPECT_NEAR(body->position().z, -0.5f, 1e-4f);

  runtime.stepFrames(20, 0.05);
  EXPECT_TRUE(mover->grounded());
  EXPECT_EQ(body->position().y, 0.0f);
  EXPECT_EQ(mover->fallSpeed(), 0.0f);
  const glm::vec3 landed = body->position();
  runtime.stepFrames(20, 0.05);  // one second on the ground: no bounce, no sinking
  EXPECT_EQ(body->position().y, 0.0f);
  EXPECT_NEAR(body->position().x - landed.x, 3.0f, 1e-4f);
  EXPECT_NEAR(body->position().z - landed.z, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace orbitone
