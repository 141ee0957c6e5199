/*
 * Runs a notice as separate tweens for fade, shake and hide timer, each under its own target so
 * one can be restarted without stopping the others.
 */
#include "platform/ui/NoticeBoard.h"

#include "platform/core/Runtime.h"
#include "platform/tween/Tweens.h"

namespace orbitone {

void NoticeBoard::fadeTo(float alpha) {
  Tweens* tweens = Tweens::find(runtime());
  if (!tweens) {
    // Without tweens the alpha jumps, and a notice stays until hide is called.
    alpha_ = alpha;
    return;
  }
  tweens->kill(&alpha_);
  tweens
      ->to(
          &alpha_, [this] { return TweenValue(alpha_); },
          [this](const TweenValue& v) { alpha_ = v.x; }, TweenValue(alpha), fadeSeconds)
      .ease(Ease::Linear)
      .unscaled();
}

void NoticeBoard::show(std::string text, NoticeKind kind, float seconds) {
  text_ = std::move(text);
  kind_ = kind;
  shown_ = true;
  fadeTo(1.0f);
  Tweens* tweens = Tweens::find(runtime());
  if (!tweens) return;
  tweens->kill(&offset_);
  // A killed shake leaves the offset mid-swing, and the next one would take that as its resting
  // point.
  offset_ = glm::vec2(0.0f);
  tweens
      ->shake(
          &offset_, [this] { return TweenValue(offset_, 0.0f, 0.0f); },
          [this](const TweenValue& v) { offset_ = glm::vec2(v); },
          TweenValue(shakeStrength, 0.0f, 0.0f), shakeSeconds, 8)
      .unscaled();
  tweens->kill(this);  // the previous notice's hide timer
  tweens->wait(this, seconds, [this] { hide(); }).unscaled();
}

void NoticeBoard::hide() {
  shown_ = false;
  fadeTo(0.0f);
}

}  // namespace orbitone
