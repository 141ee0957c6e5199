// The user-interface kit's layout and motion: anchored rectangles, animated panels, the
// scrolling title, the tab strip and notifications, all on a stepped clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NoticeBoard.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/ScrollingTitle.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/UiTweens.h"

namespace orbitone {
namespace {

// Every step is 0.1 s, so a duration of 0.2 s is two steps. The runtime is declared first because
// tweens is constructed from it.
class UiKitTest : public ::testing::Test {
 protected:
  UiKitTest() : runtime(FrameClock::Mode::Stepped, 0.1), tweens(runtime) {}
  Runtime runtime;
  Tweens tweens;
};

// Sizes add to the span between the two anchors, so a negative size is a margin on a stretched
// axis. The origin, as a fraction of the rectangle, is put at the same fraction of the anchor
// span, then shifted by the position. Y grows downwards.
TEST_F(UiKitTest, AnchoredRectanglesFollowTheirParentAsItResizes) {
  struct Case {
    const char* what;
    glm::vec2 from, to, origin, size, position;
    UiBox inSmall, inLarge;  // in 800x600 and in 1600x1000
  };
  // The bottom edge case in 800x600: width 800 - 16 = 784 and height 0 + 72. Its origin lies at x
  // 400 and y 600 - 8 = 592, so the box runs from 400 - 392 = 8 to 792 and from 592 - 72 = 520 to
  // 592.
  const Case cases[] = {
      {"fixed size at the top left",
       {0, 0},
       {0, 0},
       {0, 0},
       {56, 40},
       {8, 8},
       {{8, 8}, {64, 48}},
       {{8, 8}, {64, 48}}},
      {"stretched over the bottom edge",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {-16, 72},
       {0, -8},
       {{8, 520}, {792, 592}},
       {{8, 920}, {1592, 992}}},
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200, 100},
       {0, 0},
       {{300, 250}, {500, 350}},
       {{700, 450}, {900, 550}}},
      {"full height beside a rail",
       {0, 0},
       {0, 1},
       {0, 0},
       {360, -80},
       {56, 0},
       {{56, 0}, {416, 520}},
       {{56, 0}, {416, 920}}},
  };
  for (const Case& c : cases) {
    auto* rect = runtime.createObject(c.what)->add<AnchoredRect>();
    rect->anchorFrom = c.from;
    rect->anchorTo = c.to;
    rect->origin = c.origin;
    rect->size = c.size;
    rect->setPosition(c.position);
    // The same rectangle is resolved twice, so a result must depend on the parent box passed in
    // and not on an earlier call.
    const UiBox small = rect->resolve({{0, 0}, {800, 600}});
    const UiBox large = rect->resolve({{0, 0}, {1600, 1000}});
    EXPECT_EQ(small.min, c.inSmall.min) << c.what;
    EXPECT_EQ(small.max, c.inSmall.max) << c.what;
    EXPECT_EQ(large.min, c.inLarge.min) << c.what;
    EXPECT_EQ(large.max, c.inLarge.max) << c.what;
  }
}

TEST_F(UiKitTest, AChildRectangleIsPlacedInsideItsParentRectangle) {
  SceneObject* panel = runtime.createObject("Panel");
  auto* outer = panel->add<AnchoredRect>();
  outer->anchorFrom = outer->anchorTo = outer->origin = {0, 0};
  outer->size = {300, 200};
  outer->setPosition({100, 50});
  auto* inner = runtime.createObject("Button", panel)->add<AnchoredRect>();
  inner->anchorFrom = inner->anchorTo = inner->origin = {1, 1};
  inner->size = {40, 20};
  const UiBox box = inner->resolveInTree({{0, 0}, {1280, 720}});
  // The panel resolves to (100, 50)-(400, 250) first. The button's bottom right corner sits on the
  // panel's, so its min is (400 - 40, 250 - 20). Using the 1280x720 root directly would put it in
  // the wrong corner.
  EXPECT_EQ(box.min, glm::vec2(360, 230));
  EXPECT_EQ(box.max, glm::vec2(400, 250));
}

TEST_F(UiKitTest, PanelsPlayNamedStatesAndIgnoreUnknownNames) {
  auto* panel = runtime.createObject("Playlist")->add<PanelAnimator>();
  panel->addState({"PlayListsAnims 0", 1.0f, 1.0f, 0.2f, Ease::Linear});
  panel->addState({"PlayListsAnims", 0.0f, 1.0f, 0.2f, Ease::Linear});
  EXPECT_TRUE(panel->play("PlayListsAnims 0"));
  runtime.step();
  // One step of a 0.2 s linear state is half way.
  EXPECT_NEAR(panel->reveal(), 0.5f, 1e-4f);
  EXPECT_TRUE(panel->showing());
  // Hiding halfway out slides back from where the panel is.
  EXPECT_TRUE(panel->play("PlayListsAnims"));
  // showing() follows the state just asked for, not the progress: the panel is still half revealed
  // here.
  EXPECT_FALSE(panel->showing());
  runtime.step();
  // Half of the way from 0.5 to 0. Starting from fully revealed would give 0.5 and a visible jump.
  EXPECT_NEAR(panel->reveal(), 0.25f, 1e-4f);
  runtime.step();
  EXPECT_EQ(panel->reveal(), 0.0f);
  EXPECT_FALSE(panel->animating());

  // An unknown name returns false and keeps the current state. The object also stays active
  // although the panel is fully hidden.
  EXPECT_FALSE(panel->play("PlayListsAnims 1"));
  EXPECT_EQ(panel->currentState(), "PlayListsAnims");
  EXPECT_TRUE(panel->object().ownActive());
}

TEST_F(UiKitTest, ImagesFadeFromAGivenAlpha) {
  auto* image = runtime.createObject("Cover")->add<Image>();
  tweenAlpha(*image, 0.2f, 0.2f, 0.0f, {Ease::Linear});
  runtime.step();
  // Half way from the given start of 0 to 0.2, whatever alpha the image had before.
  EXPECT_NEAR(image->color().a, 0.1f, 1e-5f);
  runtime.step();
  EXPECT_NEAR(image->color().a, 0.2f, 1e-5f);
}

TEST_F(UiKitTest, ALongTitleRestsScrollsToItsEndRestsAndStartsOver) {
  auto* title = runtime.createObject("Title")->add<ScrollingTitle>();
  title->pointsPerSecond = 50.0f;
  title->restSeconds = 0.2f;
  title->setWidths(300.0f, 280.0f);  // 20 points hidden
  std::vector<float> offsets;
  for (int i = 0; i < 10; ++i) {
    runtime.step();
    offsets.push_back(title->offset());
  }
  // At 50 points per second a step moves 5, so 20 hidden points take four steps. The rest of 0.2 s
  // is two steps: the first two zeros, and at the far end one step that holds 20 and one that
  // returns to 0. The last two zeros are the next rest at the start.
  const std::vector<float> expected = {0, 0, 5, 10, 15, 20, 20, 0, 0, 0};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(offsets[i], expected[i], 1e-3f) << i;

  title->setWidths(100.0f, 280.0f);  // a short title never moves
  runtime.stepFrames(5);
  EXPECT_EQ(title->offset(), 0.0f);
}

TEST_F(UiKitTest, TheTabStripShowsOneTabRaisesChangesAndSwipesToNeighbours) {
  auto* strip = runtime.createObject("Strip")->add<TabStrip>();
  for (const char* name : {"PlayList", "Spectrum", "Manual", "Settings"})
    strip->tabs.push_back(runtime.createObject(name));
  std::vector<int> changes;
  strip->addTabChangedHandler([&](int i) { changes.push_back(i); });

  strip->activate(1, SlideDirection::None);
  strip->activate(1, SlideDirection::None);  // no change, no event
  strip->activate(4, SlideDirection::Left);  // outside: ignored
  strip->activate(-1, SlideDirection::Left);
  EXPECT_EQ(changes, std::vector<int>({1}));
  EXPECT_EQ(strip->current(), 1);
  // Tabs that were never shown must be switched off as well, since all four objects were created
  // without regard to the strip.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(strip->tabs[i]->ownActive(), i == 1) << i;

  strip->swipeWidth = 400.0f;
  strip->beginSwipe(300.0f);
  // Falling short returns false and leaves the current tab alone; the next swipe, 120 to the left,
  // is enough.
  strip->swipeTo(250.0f);  // 50 of the 100 needed
  EXPECT_FALSE(strip->endSwipe());
  strip->beginSwipe(300.0f);
  strip->swipeTo(180.0f);  // left: the next tab comes in from the right
  EXPECT_TRUE(strip->endSwipe());
  EXPECT_EQ(strip->current(), 2);
  // The tab is already current when the swipe ends; slide is only the remaining visual offset,
  // which runs from 1 to 0 within two steps.
  EXPECT_EQ(strip->slide(), 1.0f);
  runtime.stepFrames(2);
  EXPECT_EQ(strip->slide(), 0.0f);
  strip->beginSwipe(0.0f);
  strip->swipeTo(150.0f);
  EXPECT_TRUE(strip->endSwipe());
  // The swipe to the right went back from 2 to 1, and each swipe that succeeded raised one event.
  EXPECT_EQ(changes, std::vector<int>({1, 2, 1}));

  strip->activate(0, SlideDirection::None);
  strip->beginSwipe(0.0f);
  strip->swipeTo(300.0f);  // nothing left of the first tab
  // The distance is long enough, but the strip does not wrap round to the last tab.
  EXPECT_FALSE(strip->endSwipe());
  EXPECT_EQ(strip->current(), 0);
}

// A scroll sideways moves one tab per gesture, in the direction of a swipe that shows the
// same content: scrolling right is a swipe to the left.
TEST_F(UiKitTest, ASidewaysScrollMovesOneTabPerGesture) {
  auto* strip = runtime.createObject("Strip")->add<TabStrip>();
  for (const char* name : {"PlayList", "Spectrum", "Manual", "Settings"})
    strip->tabs.push_back(runtime.createObject(name));
  strip->activate(1, SlideDirection::None);
  // A touchpad's fine steps add up; the gesture coasting on moves nothing more.
  EXPECT_FALSE(strip->scroll(0.4f, 10.0));
  // The sum is 0.8, not yet enough; the third step brings it to 1.2 and moves one tab. Times are
  // passed in, so the runtime is not stepped.
  EXPECT_FALSE(strip->scroll(0.4f, 10.05));
  EXPECT_TRUE(strip->scroll(0.4f, 10.1));
  // These calls come 0.05 s apart, so they belong to the gesture that already moved a tab. Added
  // up afresh, steps of 0.8 would run on to the last tab.
  for (double t = 10.15; t < 11.0; t += 0.05) EXPECT_FALSE(strip->scroll(0.8f, t));
  EXPECT_EQ(strip->current(), 2);
  // After a pause, a scroll left goes back; small scrolls apart do not add up.
  EXPECT_TRUE(strip->scroll(-1.0f, 12.0));
  // About a second without scrolling ended the old gesture, so this one can move a tab at once.
  EXPECT_EQ(strip->current(), 1);
  EXPECT_FALSE(strip->scroll(0.5f, 13.0));
  EXPECT_FALSE(strip->scroll(0.4f, 14.0));
  EXPECT_EQ(strip->current(), 1);
  // Nothing beyond the ends.
  strip->activate(0, SlideDirection::None);
  // Even a large scroll cannot leave the first tab, and the false return tells the caller nothing
  // changed.
  EXPECT_FALSE(strip->scroll(-3.0f, 20.0));
  EXPECT_EQ(strip->current(), 0);
}

TEST_F(UiKitTest, ANoticeShakesInStaysItsTimeAndANewOneRestartsTheTime) {
  auto* notice = runtime.createObject("Notice")->add<NoticeBoard>();
  notice->show("Saved", NoticeKind::Success, 1.0f);
  runtime.step();
  EXPECT_TRUE(notice->visible());
  EXPECT_NE(notice->offset(), glm::vec2(0.0f));
  runtime.stepFrames(6);
  // Seven steps in, the shake has settled while the notice is still fully opaque.
  EXPECT_EQ(notice->offset(), glm::vec2(0.0f));
  EXPECT_EQ(notice->alpha(), 1.0f);
  notice->show("Could not save: the disk is full", NoticeKind::Error, 1.0f);
  runtime.stepFrames(9);
  // 1.6 s after the first notice and 0.9 s after the second: had the first one's time kept
  // running, the board would have started to fade.
  EXPECT_EQ(notice->alpha(), 1.0f);
  EXPECT_EQ(notice->text(), "Could not save: the disk is full");
  runtime.stepFrames(4);
  // 1.3 s after the second notice both its stay of 1 s and the fade are over.
  EXPECT_EQ(notice->alpha(), 0.0f);
  EXPECT_FALSE(notice->visible());
}

}  // namespace
}  // namespace orbitone
