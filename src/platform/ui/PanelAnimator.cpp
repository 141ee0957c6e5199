/*
 * Moves a panel's reveal and alpha together towards a named state. Without tweens, or for a state
 * with no duration, it jumps there instead.
 */
#include "platform/ui/PanelAnimator.h"

#include "platform/tween/Tweens.h"

namespace orbitone {

void PanelAnimator::addState(PanelState state) {
  // Names stay unique: a second state with the same name replaces the first in place.
  for (PanelState& s : states_)
    if (s.name == state.name) {
      s = std::move(state);
      return;
    }
  states_.push_back(std::move(state));
}

const PanelState* PanelAnimator::state(const std::string& name) const {
  for (const PanelState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

bool PanelAnimator::play(const std::string& name) {
  const PanelState* s = state(name);
  if (!s) return false;
  current_ = s->name;
  // Set at once, while `reveal_` catches up over the tween.
  target_ = s->reveal;
  Tweens* tweens = Tweens::find(runtime());
  if (!tweens || s->seconds <= 0.0f) return jumpTo(name);
  // Two tweens would both write the values. The new one reads them where the old one stopped, so a
  // reversal midway does not jump.
  tweens->kill(this);
  tweens
      ->to(
          this, [this] { return TweenValue(reveal_, alpha_, 0.0f, 0.0f); },
          [this](const TweenValue& v) {
            reveal_ = v.x;
            alpha_ = v.y;
          },
          TweenValue(s->reveal, s->alpha, 0.0f, 0.0f), s->seconds)
      .ease(s->ease);
  return true;
}

bool PanelAnimator::jumpTo(const std::string& name) {
  const PanelState* s = state(name);
  if (!s) return false;
  if (Tweens* tweens = Tweens::find(runtime())) tweens->kill(this);
  current_ = s->name;
  target_ = reveal_ = s->reveal;
  alpha_ = s->alpha;
  return true;
}

bool PanelAnimator::animating() const {
  const Tweens* tweens = Tweens::find(runtime());
  return tweens && tweens->isTweening(this);
}

}  // namespace orbitone
