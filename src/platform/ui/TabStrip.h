#pragma once
// A row of tab containers of which one is shown. `activate(i, direction)` shows tab i and hides
// the one before, sliding the new one in from the side the direction names, and raises the
// tab-changed event with i; an index outside the tabs is ignored. A horizontal swipe or drag
// of more than `swipeFraction` of `swipeWidth` activates the neighbour on that side.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/tween/Ease.h"

namespace orbitone {

class SceneObject;

// The values are the ones the screen configuration uses.
enum class SlideDirection { Left = 0, Right = 1, None = 2 };

class TabStrip : public Component {
 public:
  std::vector<SceneObject*> tabs;
  float slideSeconds = 0.18f;
  Ease slideEase = Ease::OutCubic;
  float swipeWidth = 360.0f;
  float swipeFraction = 0.25f;

  void activate(int index, SlideDirection direction);
  int current() const { return current_; }
  // Handlers run in the order added, inside activate.
  void addTabChangedHandler(std::function<void(int)> handler);
  std::size_t tabChangedHandlerCount() const { return handlers_.size(); }

  // Where the shown tab is drawn, as a fraction of its width: negative left, 0 in place.
  float slide() const { return slide_; }

  // A swipe, in points along x.
  void beginSwipe(float x);
  void swipeTo(float x);
  // Activates the neighbour when the swipe went far enough; true when it did.
  bool endSwipe();
  bool swiping() const { return swiping_; }

  // A horizontal scroll (a tilt wheel, two fingers on a touchpad) in wheel steps, positive to
  // the right, at `now` seconds: scrolling right is a swipe to the left. One gesture moves one
  // tab however long it runs (a touchpad's scroll coasts on); a pause of `scrollGapSeconds`
  // ends it. True when it changed tab.
  float scrollStepsPerTab = 1.0f;
  float scrollGapSeconds = 0.35f;
  bool scroll(float steps, double now);

  const char* typeName() const override { return "TabStrip"; }

 private:
  int current_ = -1;
  float slide_ = 0.0f;
  bool swiping_ = false;
  float swipeStart_ = 0.0f;
  float swipeAt_ = 0.0f;
  float scrolled_ = 0.0f;
  double lastScroll_ = -1e9;
  bool scrollDone_ = false;
  std::vector<std::function<void(int)>> handlers_;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.addOperation("beginSwipe", [this](float x) { beginSwipe(x); });
    s.addOperation("swipeTo", [this](float x) { swipeTo(x); });
    s.addOperation("endSwipe", [this] { return endSwipe(); });
    s.addOperation("scroll", [this](float steps, float now) { return scroll(steps, now); });
    s.watchField("tabs", tabs)
        .watchField("scrollStepsPerTab", scrollStepsPerTab)
        .watchField("scrollGapSeconds", scrollGapSeconds)
        .watchField("scrolled", scrolled_)
        .watchField("lastScroll", lastScroll_)
        .watchField("scrollDone", scrollDone_)
        .watchField("slideSeconds", slideSeconds)
        .watchField("slideEase", slideEase)
        .watchField("swipeWidth", swipeWidth)
        .watchField("swipeFraction", swipeFraction)
        .watchField("slide", slide_)
        .watchField("swiping", swiping_)
        .watchField("swipeStart", swipeStart_)
        .watchField("swipeAt", swipeAt_)
        .addField("tabChangedHandlers", [this] { return handlers_.size(); });
    s.addOperation("Activate",
                   [this](int i, int d) { activate(i, static_cast<SlideDirection>(d)); });
    s.addField("current", [this] { return current(); });
  }
};

}  // namespace orbitone
