/*
 * Moves the title's offset through rest, run and rest again. setWidths restarts or clamps the
 * offset when the measurements change, and onFrame advances it, using restLeft_ for the remaining
 * rest and atEnd_ to tell the end rest from the start one.
 */
#include "platform/ui/ScrollingTitle.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace orbitone {

void ScrollingTitle::setWidths(float textWidth, float boxWidth) {
  if (textWidth == textWidth_ && boxWidth == boxWidth_) return;
  const bool restart = textWidth != textWidth_;  // a new title starts from its beginning
  textWidth_ = textWidth;
  boxWidth_ = boxWidth;
  if (restart || !scrolling()) {
    offset_ = 0.0f;
    restLeft_ = restSeconds;
    atEnd_ = false;
  }
  // A box that widens mid-run shortens the travel: text of 300 allows 100 in a box of 200, but
  // only 50 in one of 250.
  offset_ = std::min(offset_, std::max(0.0f, textWidth_ - boxWidth_));
}

void ScrollingTitle::onFrame() {
  if (!scrolling()) {
    offset_ = 0.0f;
    return;
  }
  float dt = static_cast<float>(runtime().clock().deltaTime());
  if (restLeft_ > 0.0f) {
    const float used = std::min(dt, restLeft_);
    restLeft_ -= used;
    // The rest of the frame goes into movement: 0.01 s of rest in a 0.016 s frame leaves 0.006 s,
    // or 0.24 points at 40 a second.
    dt -= used;
    if (restLeft_ > 0.0f) return;
    if (atEnd_) {  // the end has been read: back to the start
      atEnd_ = false;
      offset_ = 0.0f;
      restLeft_ = restSeconds;
      return;
    }
  }
  const float travel = textWidth_ - boxWidth_;
  offset_ = std::min(travel, offset_ + pointsPerSecond * dt);
  if (offset_ >= travel) {
    atEnd_ = true;
    restLeft_ = restSeconds;
  }
}

}  // namespace orbitone
