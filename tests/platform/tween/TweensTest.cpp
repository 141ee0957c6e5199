/*
 * Drives floats and scene objects through tweens on a runtime stepped by hand, then checks the
 * values after an exact number of frames. A tween is created through the shared Tweens object,
 * adjusted through the handle it returns, and moves forward only when the runtime steps. The
 * address of the driven value or object is its target, the key by which tests ask whether it is
 * running or kill it. Sequences chain such handles on one timeline.
 */
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"

namespace orbitone {
namespace {

// Ten frames of 0.1 s make one second, so durations read as frame counts.
class TweensTest : public ::testing::Test {
 protected:
  TweensTest() : runtime(FrameClock::Mode::Stepped, 0.1), tweens(runtime) {}

  // A float the tweens drive, as a user-interface alpha would be.
  Tweens::Handle fade(float& value, float to, float seconds) {
    // The address serves as the target for kill and isTweening. Both lambdas hold a reference, so
    // the float must outlive the tween or any frame stepped while it runs.
    return tweens.to(
        &value, [&value] { return TweenValue(value); },
        [&value](const TweenValue& v) { value = v.x; }, TweenValue(to), seconds);
  }

  // Declared before tweens because members are built in this order and tweens takes the runtime in
  // its constructor; destruction runs the other way round.
  Runtime runtime;
  Tweens tweens;
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndIsKnownByName) {
  // Relies on InOutBounce being the last enumerator and on values without gaps from 0; a curve
  // added after it would go untested.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const Ease e = static_cast<Ease>(i);
    EXPECT_FLOAT_EQ(easeValue(e, 0.0f), 0.0f) << easeName(e);
    EXPECT_FLOAT_EQ(easeValue(e, 1.0f), 1.0f) << easeName(e);
    EXPECT_EQ(easeFromName(easeName(e)), e);
  }
  EXPECT_FLOAT_EQ(easeValue(Ease::OutCubic, 0.5f), 0.875f);
  EXPECT_FLOAT_EQ(easeValue(Ease::InOutQuad, 0.25f), 0.125f);
  EXPECT_GT(easeValue(Ease::OutBack, 0.7f), 1.0f);  // the overshoot the menu's fan-out uses
  // Progress past the end is clamped: 7 counts as 1.
  EXPECT_FLOAT_EQ(easeValue(Ease::Linear, 7.0f), 1.0f);
  EXPECT_FALSE(easeFromName("outcubic"));
}

TEST_F(TweensTest, MovesAnObjectOverItsDurationAndCompletesOnce) {
  SceneObject* o = runtime.createObject("Panel");
  o->setLocalPosition({10.0f, 0.0f, 0.0f});
  int completed = 0;
  tweens.move(*o, {20.0f, -10.0f, 0.0f}, 1.0f).ease(Ease::Linear).onComplete([&] { ++completed; });
  runtime.stepFrames(5);
  // Five of ten frames is half way: 10 + (20 - 10) * 0.5 = 15, and y has gone half of the way to
  // -10.
  EXPECT_NEAR(o->localPosition().x, 15.0f, 1e-4f);
  EXPECT_NEAR(o->localPosition().y, -5.0f, 1e-4f);
  EXPECT_TRUE(tweens.isTweening(o));
  runtime.stepFrames(5);
  EXPECT_EQ(o->localPosition(), glm::vec3(20.0f, -10.0f, 0.0f));
  EXPECT_EQ(completed, 1);
  runtime.stepFrames(3);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tweens.runningCount(), 0u);
}

TEST_F(TweensTest, AHalfTurnRunsThroughEulerAnglesTheSameWayEachTime) {
  SceneObject* button = runtime.createObject("Main");
  for (int run = 0; run < 2; ++run) {
    // The start angles are given because the first run leaves the button at 180; the second must
    // begin at 0 again. Interpolating angles also fixes the direction, which a half turn between
    // two orientations leaves open.
    tweens.rotate(*button, {0, 0, 0}, {0, 0, 180}, 0.4f).ease(Ease::Linear);
    runtime.stepFrames(2);
    // Halfway is a quarter turn: +Y of the button points along -X.
    const glm::vec3 up = button->localRotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.x, -1.0f, 1e-4f) << run;
    runtime.stepFrames(2);
    EXPECT_NEAR((button->localRotation() * glm::vec3(0, 1, 0)).y, -1.0f, 1e-4f) << run;
  }
}

TEST_F(TweensTest, SequenceStepsStartFromWhereThePreviousLeftTheValue) {
  float alpha = 0.0f;
  std::vector<std::string> events;
  auto seq = tweens.sequence();
  seq.append(fade(alpha, 1.0f, 0.5f).ease(Ease::Linear))
      .interval(0.2f)
      .append(fade(alpha, 0.5f, 0.5f).ease(Ease::Linear))
      .callback([&] { events.push_back("done at " + std::to_string(alpha)); });
  // 0.5 + 0.2 + 0.5: the gap counts towards the length.
  EXPECT_FLOAT_EQ(seq.duration(), 1.2f);
  runtime.stepFrames(5);
  EXPECT_FLOAT_EQ(alpha, 1.0f);
  runtime.stepFrames(2);  // the gap
  EXPECT_FLOAT_EQ(alpha, 1.0f);
  runtime.stepFrames(3);
  // Ten frames in, the second fade has run 0.3 of its 0.5 s: 1 - 0.5 * 0.6 = 0.7.
  EXPECT_NEAR(alpha, 0.7f, 1e-4f);  // from 1, not from the 0 it had when the sequence was made
  EXPECT_TRUE(events.empty());
  runtime.stepFrames(3);
  EXPECT_FLOAT_EQ(alpha, 0.5f);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "done at 0.500000");
}

TEST_F(TweensTest, JoinedStepsRunAlongsideAndDelaysCountFromTheirPlace) {
  float a = 0.0f;
  float b = 0.0f;
  tweens.sequence()
      .append(fade(a, 1.0f, 0.4f).ease(Ease::Linear))
      .join(fade(b, 1.0f, 0.4f).ease(Ease::Linear).delay(0.2f));
  runtime.stepFrames(3);
  // At 0.3 s the first fade is at 0.3 / 0.4. The joined one began with it but waited 0.2 s, so it
  // has run 0.1 / 0.4.
  EXPECT_NEAR(a, 0.75f, 1e-4f);
  EXPECT_NEAR(b, 0.25f, 1e-4f);
}

TEST_F(TweensTest, KillingATargetStopsOnlyItsTweensOrCompletesThem) {
  float a = 0.0f;
  float b = 0.0f;
  int completions = 0;
  fade(a, 1.0f, 1.0f).onComplete([&] { ++completions; });
  fade(a, 1.0f, 2.0f).delay(5.0f);  // not started yet: still killed
  fade(b, 1.0f, 1.0f).ease(Ease::Linear);
  runtime.stepFrames(2);
  const float aWhenKilled = a;
  // The count includes the tween still in its delay. A plain kill leaves the value where it is and
  // skips the completion callback.
  EXPECT_EQ(tweens.kill(&a), 2);
  runtime.stepFrames(3);
  EXPECT_EQ(a, aWhenKilled);
  EXPECT_EQ(completions, 0);
  EXPECT_NEAR(b, 0.5f, 1e-4f);

  fade(a, 0.25f, 1.0f).onComplete([&] { ++completions; });
  // No frame has run since the fade was made: kill itself sets the end value and calls onComplete
  // before returning.
  EXPECT_EQ(tweens.kill(&a, true), 1);
  EXPECT_EQ(a, 0.25f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tweens.isTweening(&a));
  EXPECT_TRUE(tweens.isTweening(&b));
}

TEST_F(TweensTest, AShakeStaysWithinItsStrengthAndEndsWhereItBegan) {
  SceneObject* notice = runtime.createObject("Notice");
  notice->setLocalPosition({100.0f, 50.0f, 0.0f});
  tweens.shakePosition(*notice, {12.0f, 4.0f, 0.0f}, 0.4f);
  bool moved = false;
  for (int i = 0; i < 3; ++i) {
    runtime.step();
    const glm::vec3 p = notice->localPosition();
    EXPECT_LE(std::abs(p.x - 100.0f), 12.0f);
    EXPECT_LE(std::abs(p.y - 50.0f), 4.0f);
    // Guards against a shake that passes the limits by never moving at all.
    moved = moved || p != glm::vec3(100.0f, 50.0f, 0.0f);
  }
  EXPECT_TRUE(moved);
  runtime.step();
  EXPECT_EQ(notice->localPosition(), glm::vec3(100.0f, 50.0f, 0.0f));
}

TEST_F(TweensTest, YoyoLoopsComeBackAndLoopsForEverNeverComplete) {
  float pulse = 0.0f;
  bool completed = false;
  fade(pulse, 1.0f, 0.5f).ease(Ease::Linear).loops(2, true).onComplete([&] { completed = true; });
  runtime.stepFrames(5);
  EXPECT_FLOAT_EQ(pulse, 1.0f);
  runtime.stepFrames(2);
  // The second pass runs backwards: 0.2 s into it the value is 1 - 0.4 = 0.6. Completion waits for
  // both passes, not the first.
  EXPECT_NEAR(pulse, 0.6f, 1e-4f);
  runtime.stepFrames(3);
  EXPECT_FLOAT_EQ(pulse, 0.0f);
  EXPECT_TRUE(completed);

  float forever = 0.0f;
  fade(forever, 1.0f, 0.2f).loops(-1, true);
  // 10.1 s is more than fifty passes of 0.2 s, and the tween is still running.
  runtime.stepFrames(101);
  EXPECT_TRUE(tweens.isTweening(&forever));
}

TEST_F(TweensTest, UnscaledTweensIgnoreTheTimeScale) {
  float scaled = 0.0f;
  float unscaled = 0.0f;
  runtime.clock().setTimeScale(0.0);
  fade(scaled, 1.0f, 0.5f);
  fade(unscaled, 1.0f, 0.5f).unscaled();
  runtime.stepFrames(5);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(TweensTest, ACompletionMayStartTheNextTween) {
  float alpha = 0.0f;
  // The callback adds a tween while the finished one is being handled. The new fade must not
  // advance in that same frame: alpha is still 1 after two frames and 0.5 only after the third.
  fade(alpha, 1.0f, 0.2f).onComplete([&] { fade(alpha, 0.0f, 0.2f).ease(Ease::Linear); });
  runtime.stepFrames(2);
  EXPECT_FLOAT_EQ(alpha, 1.0f);
  runtime.stepFrames(1);
  EXPECT_NEAR(alpha, 0.5f, 1e-4f);
  runtime.stepFrames(1);
  EXPECT_FLOAT_EQ(alpha, 0.0f);
}

}  // namespace
}  // namespace orbitone
