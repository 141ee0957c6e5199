/*
 * Switches the visible tab and turns swipes and wheel scrolls into such switches. Both gestures
 * end in endSwipe, which picks the neighbour and calls activate; activate updates the tabs' active
 * flags, starts the slide and notifies handlers. slide_ is written by activate and by the tween it
 * starts.
 */
#include "platform/ui/TabStrip.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace orbitone {

void TabStrip::addTabChangedHandler(std::function<void(int)> handler) {
  handlers_.push_back(std::move(handler));
}

void TabStrip::activate(int index, SlideDirection direction) {
  if (index < 0 || index >= static_cast<int>(tabs.size())) return;
  const int before = current_;
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
    if (tabs[i]) tabs[i]->setActive(i == index);
  current_ = index;

  // Left: the new tab comes in from the right as the row moves left; Right the other way.
  slide_ = direction == SlideDirection::Left    ? 1.0f
           : direction == SlideDirection::Right ? -1.0f
                                                : 0.0f;
  if (Tweens* tweens = Tweens::find(runtime())) {
    // Stops the slide of an earlier activation, which would otherwise keep writing slide_
    // alongside the new one.
    tweens->kill(this);
    if (slide_ != 0.0f)
      tweens
          ->to(
              this, [this] { return TweenValue(slide_); },
              [this](const TweenValue& v) { slide_ = v.x; }, TweenValue(0.0f), slideSeconds)
          .ease(slideEase);
  } else {
    slide_ = 0.0f;
  }
  // Activating the tab already shown replays the slide but raises no event. current_ starts at -1,
  // so the first valid activation does raise it.
  if (index == before) return;
  auto copy = handlers_;  // a handler may add handlers
  for (auto& h : copy) h(index);
}

void TabStrip::beginSwipe(float x) {
  swiping_ = true;
  swipeStart_ = swipeAt_ = x;
}

void TabStrip::swipeTo(float x) {
  if (swiping_) swipeAt_ = x;
}

bool TabStrip::endSwipe() {
  if (!swiping_) return false;
  swiping_ = false;
  const float moved = swipeAt_ - swipeStart_;
  // With the defaults the threshold is 0.25 * 360 = 90 points, and a move of exactly 90 counts.
  if (std::abs(moved) < swipeFraction * swipeWidth) return false;
  // A swipe to the left brings the next tab in from the right.
  const int next = moved < 0.0f ? current_ + 1 : current_ - 1;
  if (next < 0 || next >= static_cast<int>(tabs.size())) return false;
  activate(next, moved < 0.0f ? SlideDirection::Left : SlideDirection::Right);
  return true;
}

bool TabStrip::scroll(float steps, double now) {
  if (now - lastScroll_ > scrollGapSeconds) {
    scrolled_ = 0.0f;
    scrollDone_ = false;
  }
  // Updated even for steps that are ignored below, so a coasting scroll keeps its gesture open
  // until a real pause.
  lastScroll_ = now;
  if (scrollDone_ || swiping_) return false;
  scrolled_ += steps;
  if (std::abs(scrolled_) < scrollStepsPerTab) return false;
  // Set before the swipe is tried, so a gesture that runs against the first or last tab is used up
  // as well.
  scrollDone_ = true;
  beginSwipe(0.0f);
  // Replays the scroll as a swipe of the full width, which passes the distance test for any
  // swipeFraction up to 1. Steps of 0.4, 0.4 and 0.4 reach 1.2 on the third call and move to the
  // next tab.
  swipeTo(scrolled_ > 0.0f ? -swipeWidth : swipeWidth);
  return endSwipe();
}

}  // namespace orbitone
