/*
 * Builds tweens that read and write a widget through a getter and a setter. Each function looks up
 * the runtime's Tweens first; without one, the position and alpha versions set the end value
 * directly, ignoring duration, ease and delay, and return an empty handle.
 */
#include "platform/ui/UiTweens.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Image.h"

namespace orbitone {

Tweens::Handle tweenPosition(AnchoredRect& rect, glm::vec2 to, float seconds, UiTween how) {
  Tweens* tweens = Tweens::find(rect.runtime());
  if (!tweens) {
    rect.setPosition(to);
    return {};
  }
  // The lambdas keep this raw pointer, so the rectangle must exist for as long as the tween can
  // still call them.
  AnchoredRect* r = &rect;
  return tweens
      ->to(
          r, [r] { return TweenValue(r->position(), 0.0f, 0.0f); },
          [r](const TweenValue& v) { r->setPosition(glm::vec2(v)); }, TweenValue(to, 0.0f, 0.0f),
          seconds)
      .ease(how.ease)
      .delay(how.delay);
}

Tweens::Handle tweenAlpha(Image& image, float to, float seconds, float from, UiTween how) {
  Tweens* tweens = Tweens::find(image.runtime());
  // Rereads the colour on each step and replaces only alpha, so a tint changed during the fade is
  // kept.
  auto set = [](Image* i, float a) {
    glm::vec4 c = i->color();
    c.a = a;
    i->setColor(c);
  };
  if (!tweens) {
    set(&image, to);
    return {};
  }
  Image* i = &image;
  Tweens::Handle h = tweens->to(
      i, [i] { return TweenValue(i->color().a); }, [i, set](const TweenValue& v) { set(i, v.x); },
      TweenValue(to), seconds);
  h.ease(how.ease).delay(how.delay);
  // Zero is a real starting alpha, fully transparent, which is why only negative values mean that
  // none was given.
  if (from >= 0.0f) h.from(TweenValue(from));
  return h;
}

Tweens::Handle shakePosition(AnchoredRect& rect, glm::vec2 strength, float seconds, int vibrato) {
  Tweens* tweens = Tweens::find(rect.runtime());
  // A shake has a strength but no end value to jump to, so the rectangle is left where it is.
  if (!tweens) return {};
  AnchoredRect* r = &rect;
  return tweens->shake(
      r, [r] { return TweenValue(r->position(), 0.0f, 0.0f); },
      [r](const TweenValue& v) { r->setPosition(glm::vec2(v)); }, TweenValue(strength, 0.0f, 0.0f),
      seconds, vibrato);
}

}  // namespace orbitone
