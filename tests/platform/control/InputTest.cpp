/*
 * Checks how input given between frames becomes the state a frame sees. Tests press keys, move the
 * pointer or touch, step the runtime and then read keys, axes and touches; key state changes only
 * at that step. An Input is tied to the runtime it is built with, which is how stepping reaches it
 * and how it is looked up. One test enters through SDL events instead, and the last needs no
 * runtime, as it checks key names alone.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "platform/input/SdlInputFeed.h"

namespace orbitone {
namespace {

class InputTest : public ::testing::Test {
 protected:
  // Declared before the input, which is built from it, so the runtime is ready first and destroyed
  // last.
  Runtime runtime;
  Input input{runtime};
  void frame() { runtime.step(); }
};

TEST_F(InputTest, ATapIsHeldForOneFrameThenReleased) {
  input.tapKey(Key::Escape);
  EXPECT_FALSE(input.key(Key::Escape));  // nothing changes between frames
  frame();
  EXPECT_TRUE(input.keyDown(Key::Escape));
  EXPECT_TRUE(input.key(Key::Escape));
  EXPECT_FALSE(input.keyUp(Key::Escape));
  frame();
  EXPECT_FALSE(input.keyDown(Key::Escape));
  EXPECT_FALSE(input.key(Key::Escape));
  EXPECT_TRUE(input.keyUp(Key::Escape));
  frame();
  EXPECT_FALSE(input.keyUp(Key::Escape));
  EXPECT_EQ(input.pendingEventCount(), 0u);
}

TEST_F(InputTest, TwoTapsBeforeOneFrameAreTwoPresses) {
  input.tapKey(Key::Space);
  input.tapKey(Key::Space);
  int downs = 0;
  for (int i = 0; i < 5; ++i) {
    frame();
    // keyDown holds for a single frame per press, so the sum counts presses; two taps merged into
    // one would give 1.
    downs += input.keyDown(Key::Space);
  }
  EXPECT_EQ(downs, 2);
}

TEST_F(InputTest, MovementAxesComeFromKeysAndSetValues) {
  struct Case {
    std::vector<Key> held;
    float horizontal, vertical;
  };
  // Opposite keys cancel to 0, while two keys for the same direction still give 1, not 2.
  const std::vector<Case> cases = {
      {{Key::A}, -1, 0},
      {{Key::D}, 1, 0},
      {{Key::Left, Key::Right}, 0, 0},
      {{Key::W}, 0, 1},
      {{Key::Down}, 0, -1},
      {{Key::D, Key::Right}, 1, 0},
      {{Key::S, Key::Left}, -1, -1},
  };
  for (const auto& c : cases) {
    for (Key k : c.held) input.pressKey(k);
    frame();
    EXPECT_EQ(input.axis("Horizontal"), c.horizontal) << keyName(c.held[0]);
    EXPECT_EQ(input.axis(InputAxis::Vertical), c.vertical) << keyName(c.held[0]);
    // Releasing and stepping once more lets the next case start with no key held.
    for (Key k : c.held) input.releaseKey(k);
    frame();
  }
  input.setAxis(InputAxis::Horizontal, 0.5f);
  input.pressKey(Key::D);
  frame();
  EXPECT_EQ(input.axis("Horizontal"), 1.0f);  // clamped
  input.releaseKey(Key::D);
  frame();
  frame();
  EXPECT_EQ(input.axis("Horizontal"), 0.5f);  // held until set again
  // A set value is limited at once, with no frame needed: -7 reads back as -1.
  input.setAxis(InputAxis::Vertical, -7.0f);
  EXPECT_EQ(input.axis("Vertical"), -1.0f);
  EXPECT_EQ(input.axis("Jump"), 0.0f);
}

TEST_F(InputTest, PointerAxesAreThisFramesMovementWithYUp) {
  // Moves within one frame add up: x is 10 + 10 = 20 and y is 4 - 10 = -6. The axes read 2.0 and
  // 0.6, a tenth of that with y turned over, while the position is simply the last one given.
  input.movePointer({100, 100}, {10, 4});
  input.movePointer({110, 90}, {10, -10});
  frame();
  EXPECT_FLOAT_EQ(input.axis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 0.6f);  // moved up on screen overall
  EXPECT_EQ(input.pointerPosition(), glm::vec2(110, 90));
  frame();
  EXPECT_EQ(input.axis("Mouse X"), 0.0f);
}

TEST_F(InputTest, TouchesBeginForOneFrameAndEndedOnesGoAway) {
  input.beginTouch(3, {10, 10});
  // The end is held back a frame so that the touch is seen to begin; it then shows as Ended, with
  // its 2 units of movement, for one frame.
  input.endTouch(3, {12, 10});  // a quick tap: both before one frame
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(2, 0));
  frame();
  EXPECT_EQ(input.touchCount(), 0);

  input.beginTouch(1, {0, 0});
  frame();
  frame();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
  input.moveTouch(1, {5, 5});
  frame();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
  // An interrupted touch is reported as Canceled, not Ended, so readers can tell it from a lifted
  // finger.
  input.releaseAll();
  frame();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, RuntimeFindsItsInputAndOthersReadIdle) {
  EXPECT_EQ(Input::find(runtime), &input);
  Runtime other;
  EXPECT_EQ(Input::find(other), nullptr);
  // A runtime without an input still gives one that reads idle, so callers of "of" need no null
  // check, unlike callers of "find".
  EXPECT_EQ(Input::of(other).axis("Horizontal"), 0.0f);
  {
    Input second(other);
    EXPECT_EQ(&Input::of(other), &second);
  }
  // Destroying the second input also ended its tie to the runtime.
  EXPECT_EQ(Input::find(other), nullptr);
}

TEST_F(InputTest, WindowEventsMapToKeysTouchesAndPointer) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_AC_BACK;  // the phone's back key
  EXPECT_TRUE(feedSdlEvent(input, e, {800, 600}));
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_d;
  feedSdlEvent(input, e, {800, 600});
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window: 0.5 of 800 is 400 and 0.25 of 600 is
  // 150.
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  feedSdlEvent(input, f, {800, 600});
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  // SDL can repeat touches as mouse events under this id. They must be ignored, or the 50 units
  // below would show up in "Mouse X".
  m.motion.which = SDL_TOUCH_MOUSEID;  // the same finger again, as a mouse
  m.motion.xrel = 50;
  feedSdlEvent(input, m, {800, 600});
  SDL_Event q{};
  q.type = SDL_QUIT;
  EXPECT_FALSE(feedSdlEvent(input, q, {800, 600}));
  frame();
  EXPECT_TRUE(input.keyDown(Key::Escape));
  EXPECT_EQ(input.axis("Horizontal"), 1.0f);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).fingerId, 7);
  EXPECT_EQ(input.touch(0).position, glm::vec2(400, 150));
  EXPECT_EQ(input.axis("Mouse X"), 0.0f);

  e.key.repeat = 1;  // auto-repeat is not a new press
  e.key.keysym.sym = SDLK_d;
  feedSdlEvent(input, e, {800, 600});
  frame();
  EXPECT_FALSE(input.keyDown(Key::D));
}

TEST(KeyNameTest, NamesRoundTrip) {
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    Key k = static_cast<Key>(i);
    EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
  }
  // "Back" is a second name, accepted for Escape but not produced by keyName. Matching is
  // case-sensitive, so "escape" finds nothing.
  EXPECT_EQ(keyFromName("Back"), Key::Escape);
  EXPECT_EQ(keyFromName("escape"), std::nullopt);
}

}  // namespace
}  // namespace orbitone
