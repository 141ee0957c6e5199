// Frame hooks live exactly as long as the handle adding them returned.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Runtime.h"

namespace orbitone {
namespace {

TEST(FrameHook, RunsWhileItsHandleLivesAndStopsTheMomentItGoes) {
  Runtime runtime;
  std::vector<char> ran;
  {
    FrameHook late = runtime.addHook(FramePhase::Late, [&] { ran.push_back('L'); });
    FrameHook input = runtime.addHook(FramePhase::Input, [&] { ran.push_back('I'); });
    runtime.step();
    FrameHook moved = std::move(input);  // the hook goes with its handle
    EXPECT_FALSE(input.active());
    runtime.step();
    moved.reset();
    runtime.step();
  }
  runtime.step();
  EXPECT_EQ(std::string(ran.begin(), ran.end()), "ILILL");
}

TEST(FrameHook, AHookTakenOffByAnEarlierOneOfItsPhaseDoesNotRunThatFrame) {
  Runtime runtime;
  int second = 0;
  FrameHook secondHook;
  FrameHook first = runtime.addHook(FramePhase::Render, [&] { secondHook.reset(); });
  secondHook = runtime.addHook(FramePhase::Render, [&] { ++second; });
  runtime.step();
  EXPECT_EQ(second, 0);
}

TEST(FrameHook, AHandleMayOutliveItsRuntime) {
  FrameHook survivor;
  {
    Runtime runtime;
    survivor = runtime.addHook(FramePhase::EndOfFrame, [] {});
    EXPECT_TRUE(survivor.active());
  }
  EXPECT_FALSE(survivor.active());
  survivor.reset();  // nothing left to remove
}

}  // namespace
}  // namespace orbitone
