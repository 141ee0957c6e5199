/*
 * Exercises work spread over time: coroutines that wait for a frame, a delay or a condition,
 * delayed calls cancelled by name, and the frame clock. The timing tests use a stepped clock, so
 * time moves by a known amount per step and each resume falls on a known frame. A routine belongs
 * to the component that started it and goes when its object does. The log test at the end uses no
 * runtime.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace orbitone {
namespace {

// Counts its living instances through the pointer. As a local of a coroutine, it shows whether the
// coroutine's frame was really destroyed.
struct Tracker {
  int* alive;
  explicit Tracker(int* a) : alive(a) { ++*alive; }
  ~Tracker() { --*alive; }
};

class Waiter : public Component {
 public:
  std::vector<std::string> log;
  int alive = 0;
  bool flag = false;

  Routine waitsEveryKind() {
    Tracker t(&alive);
    log.push_back("start");
    co_await nextFrame();
    log.push_back("after-frame");
    co_await waitSeconds(0.5);
    log.push_back("after-seconds");
    co_await waitUntil([this] { return flag; });
    log.push_back("after-until");
  }
  Routine forever() {
    Tracker t(&alive);
    // Never returns, so its Tracker is released only when the routine is stopped or destroyed from
    // outside.
    for (;;) co_await nextFrame();
  }
};

TEST(Routines, FirstStepsRunInTheCallThenResumeByKind) {
  Runtime rt(FrameClock::Mode::Stepped, 0.1);
  auto* w = rt.createObject("w")->add<Waiter>();
  w->startRoutine(w->waitsEveryKind());
  EXPECT_EQ(w->log, std::vector<std::string>{"start"});
  rt.step();  // t = 0.1
  EXPECT_EQ(w->log.back(), "after-frame");
  rt.stepFrames(4);  // t = 0.5: half a second after 0.1 is 0.6
  EXPECT_EQ(w->log.back(), "after-frame");
  rt.step();
  EXPECT_EQ(w->log.back(), "after-seconds");
  // The flag is still false, so no amount of time ends this wait.
  rt.stepFrames(3);
  EXPECT_EQ(w->log.back(), "after-seconds");
  w->flag = true;
  rt.step();
  EXPECT_EQ(w->log.back(), "after-until");
  EXPECT_EQ(w->alive, 0);
  EXPECT_EQ(rt.liveRoutineCount(), 0u);
}

TEST(Routines, DestroyingTheObjectDestroysTheRoutineAndReleasesItsLocals) {
  Runtime rt;
  SceneObject* o = rt.createObject("w");
  auto* w = o->add<Waiter>();
  w->startRoutine(w->forever());
  rt.stepFrames(3);
  EXPECT_EQ(w->alive, 1);
  w->stopAllRoutines();
  EXPECT_EQ(w->alive, 0);  // the suspended frame's locals were destroyed

  w->startRoutine(w->forever());
  EXPECT_EQ(rt.liveRoutineCount(), 1u);
  // No frame is running, so this takes effect at once. The component goes with its object, which
  // is why the checks ask the runtime and not w.
  rt.destroy(o);
  EXPECT_EQ(rt.liveRoutineCount(), 0u);
  EXPECT_EQ(rt.find("/w"), nullptr);
}

class Caller : public Component {
 public:
  int played = 0, hidden = 0;
};

TEST(DelayedCalls, RunWhenDueAndCancelByName) {
  Runtime rt(FrameClock::Mode::Stepped, 0.25);
  auto* c = rt.createObject("c")->add<Caller>();
  c->callLater("PlayNext", 1.0, [c] { ++c->played; });
  c->callLater("HideVolumeControl", 0.5, [c] { ++c->hidden; });
  EXPECT_TRUE(c->hasPendingCall("PlayNext"));
  // Two steps of 0.25 reach 0.5: the hide call is due, the play call at 1.0 is not.
  rt.stepFrames(2);
  EXPECT_EQ(c->hidden, 1);
  EXPECT_EQ(c->played, 0);
  c->cancelCalls("PlayNext");
  EXPECT_FALSE(c->hasPendingCall("PlayNext"));
  // Time reaches 2.5, well past 1.0, so a call that survived cancelling would have run.
  rt.stepFrames(8);
  EXPECT_EQ(c->played, 0);
  EXPECT_EQ(c->hidden, 1);
}

TEST(FrameClock, SteppedClockAdvancesByItsDtAndScale) {
  Runtime rt(FrameClock::Mode::Stepped, 1.0 / 24);
  rt.stepFrames(24);
  EXPECT_NEAR(rt.clock().time(), 1.0, 1e-9);
  EXPECT_EQ(rt.clock().frameCount(), 24u);
  rt.clock().setTimeScale(0.5);
  // The given 0.5 replaces the usual 1/24. At half scale it adds 0.25 to time, making 1.25, but
  // the full 0.5 to unscaled time, making 1.5.
  rt.step(0.5);
  EXPECT_NEAR(rt.clock().deltaTime(), 0.25, 1e-12);
  EXPECT_NEAR(rt.clock().unscaledTime(), 1.5, 1e-9);
  EXPECT_NEAR(rt.clock().time(), 1.25, 1e-9);
}

}  // namespace
}  // namespace orbitone

namespace orbitone {
namespace {

TEST(DevLog, KeepsCountingPastWhatItHoldsAndReadsFromAnIndex) {
  DevLog& log = DevLog::instance();
  // The log is one shared instance, so earlier lines would upset the counts.
  log.clear();
  for (int i = 0; i < 20005; ++i) logInfo("line ", i);
  EXPECT_EQ(log.size(), 20005u);
  std::size_t next = 0;
  auto tail = log.linesSince(20003, &next);
  ASSERT_EQ(tail.size(), 2u);
  EXPECT_EQ(tail[0].text, "line 20003");
  EXPECT_EQ(next, 20005u);
  // Asking for lines no longer held gives what is left, from the oldest kept.
  EXPECT_EQ(log.linesSince(0).front().text, "line 5");
  log.clear();
}

}  // namespace
}  // namespace orbitone
