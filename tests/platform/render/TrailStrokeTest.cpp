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

TEST_F(Trail, ColourFollowsEachPointsAgeNotItsPlaceAlongTheTrail) {
  trail->setTime(1.0f);
  trail->setWidthScale(0.4f);
  trail->setColorGradient(Gradient::between({1, 0, 0, 1}, {0, 0, 1, 1}));  // new red, old blue
  move(30);                                                                // 0.5 s from -3 to 0
  runtime.stepFrames(27, 1.0 / 60);  // then 0.45 s standing still
  ASSERT_GE(trail->pointCount(), 20);
  EXPECT_NEAR(trail->lifeFraction(0), 0.95f, 0.03f);
  EXPECT_NEAR(trail->lifeFraction(trail->pointCount() - 1), 0.0f, 1e-6f);  // the head is new

  // Half way along, the points are 0.7 s old: far more blue than red (by length it would be
  // an even mix).
  Rgba middle = render().at(pixelOf({-1.5f, 0, 0}));
  EXPECT_GT(middle.b, 2 * middle.r);
  EXPECT_GT(middle.b, 100);
}

TEST_F(Trail, StoppingEmissionLetsTheTrailAgeAwayAndClearEmptiesIt) {
  move(20);
  trail->setEmitting(false);
  const int before = trail->pointCount();
  move(10);  // the object goes on, the trail stays where it was and ages
  EXPECT_LE(trail->pointCount(), before);
  EXPECT_LT(trail->position(trail->pointCount() - 1).x, -0.9f);
  move(30);
  EXPECT_EQ(trail->pointCount(), 0);

  trail->setEmitting(true);
  move(5);
  EXPECT_GT(trail->pointCount(), 2);
  trail->clear();
  EXPECT_EQ(trail->pointCount(), 0);
  runtime.step(1.0 / 60);
  ASSERT_GT(trail->pointCount(), 0);  // starts again where the object is
  for (int i = 0; i < trail->pointCount(); ++i) EXPECT_EQ(trail->position(i), mover->position());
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
