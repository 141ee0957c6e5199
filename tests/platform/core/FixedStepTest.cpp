// A window's frames step the screen at a fixed pace whatever the display's refresh.
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"

namespace orbitone {
namespace {

class StepCounter : public Component {
 public:
  const char* typeName() const override { return "StepCounter"; }
  int steps = 0;
  double seconds = 0.0;

 protected:
  void onFrame() override {
    ++steps;
    seconds += runtime().clock().deltaTime();
  }
};

// One second of display frames at 24, 30, 60 and 144 Hz is 60 steps of a 60th each, and drawn
// once a frame; the input phase runs once a step, so an event is taken by one step.
TEST(FixedStep, OneSecondIsSixtyStepsAtEveryDisplayRate) {
  for (int displayRate : {24, 30, 60, 144}) {
    SCOPED_TRACE(displayRate);
    Runtime runtime(FrameClock::Mode::Stepped, 1.0 / displayRate);
    auto* counter = runtime.createObject("Counter")->add<StepCounter>();
    int draws = 0, inputs = 0;
    FrameHook draw = runtime.addHook(FramePhase::Render, [&] { ++draws; });
    FrameHook input = runtime.addHook(FramePhase::Input, [&] { ++inputs; });
    runtime.stepFixed(1.0 / 60.0);  // the first frame sets the counter up
    const int before = counter->steps;
    for (int frame = 0; frame < displayRate; ++frame) runtime.stepFixed(1.0 / 60.0);
    EXPECT_EQ(counter->steps - before, 60);
    EXPECT_NEAR(counter->seconds, (counter->steps) / 60.0, 1e-9);
    EXPECT_EQ(draws, displayRate + 1);
    EXPECT_EQ(inputs, counter->steps);
  }
}

// A machine that falls far behind slows the motion instead of running a burst of steps.
TEST(FixedStep, AStallTakesAFewStepsNotAllItMissed) {
  Runtime runtime(FrameClock::Mode::Stepped, 1.0);
  auto* counter = runtime.createObject("Counter")->add<StepCounter>();
  runtime.stepFixed(1.0 / 60.0);
  runtime.stepFixed(1.0 / 60.0);
  EXPECT_LE(counter->steps, 2 * Runtime::kMostFixedSteps);
  EXPECT_GT(counter->steps, 0);
}

}  // namespace
}  // namespace orbitone
