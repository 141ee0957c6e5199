#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/TrailStroke.h"

namespace orbitone::test {
namespace {

class Trail : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    mover = runtime.createObject("Mover");
    mover->setPosition({-3, 0, 0});
    trail = mover->add<TrailStroke>();
    trail->setTime(0.5f);
    trail->setMinVertexDistance(0.05f);
    trail->setWidthScale(0.3f);
    trail->setMaterial(colored({0.7f, 0.7f, 0.7f, 1}));
  }
  // Moves the object 0.1 to the right per 1/60 s frame.
  void move(int frames) {
    for (int i = 0; i < frames; ++i) {
      mover->setPosition(mover->position() + glm::vec3(0.1f, 0, 0));
      runtime.step(1.0 / 60);
    }
  }

  SceneObject* mover = nullptr;
  TrailStroke* trail = nullptr;
};

TEST_F(Trail, FollowsItsObjectAndForgetsPointsOlderThanItsTime) {
  move(20);  // 1/3 s: everything is still on the trail
  ASSERT_GE(trail->pointCount(), 20);
  EXPECT_NEAR(trail->position(0).x, -2.9f, 1e-4f);
  EXPECT_NEAR(trail->position(trail->pointCount() - 1).x, -1.0f, 1e-4f);

  move(40);  // 1 s in: only the last half second (30 frames, 3 units) is left
  float tail = trail->position(0).x;
  float head = trail->position(trail->pointCount() - 1).x;
  EXPECT_NEAR(head, 3.0f, 1e-4f);
  EXPECT_NEAR(head - tail, 3.0f, 0.15f);

  runtime.stepFrames(40, 1.0 / 60);  // standing still: it shrinks to the object
  EXPECT_LE(trail->pointCount(), 2);
}

TEST_F(Trail, DrawsBehindTheObjectNarrowingByItsCurve) {
  trail->setTime(10.0f);
  trail->setWidthCurve(Curve::linear(0, 1, 1, 0));  // full width at the object, none at the tail
  move(50);                                         // from -3 to 2
  Picture picture = render();
  EXPECT_GT(picture.at(pixelOf({1.8f, 0, 0})).r, 150);
  EXPECT_GT(picture.at(pixelOf({1.8f, 0.1f, 0})).r, 150);  // wide near the object
  expectClear(picture.at(pixelOf({-2.7f, 0.1f, 0})));      // thin near the tail
  expectClear(picture.at(pixelOf({2.5f, 0, 0})));          // nothing ahead of it
}

TEST_F(Trail, TurningTheObjectOffAndOnStartsAFreshTrail) {
  move(10);
  mover->setActive(false);
  mover->setPosition({2, 2, 0});
  mover->setActive(true);
  runtime.step(1.0 / 60);
  for (int i = 0; i < trail->pointCount(); ++i) EXPECT_EQ(trail->position(i), glm::vec3(2, 2, 0));
}

}  // namespace
}  // namespace orbitone::test
