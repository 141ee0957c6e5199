#pragma once
// Tweens of the user-interface widgets: an anchored rectangle's position, an image's alpha.
// Without a tween kit on the runtime (a bare test runtime) the value jumps to its end at once,
// so callers never need to check.
#include <glm/glm.hpp>

#include "platform/tween/Tweens.h"

namespace orbitone {

class AnchoredRect;
class Image;

struct UiTween {
  Ease ease = Ease::OutQuad;
  float delay = 0.0f;
};

Tweens::Handle tweenPosition(AnchoredRect& rect, glm::vec2 to, float seconds, UiTween how = {});
// `from` < 0 starts from the image's alpha when the tween starts.
Tweens::Handle tweenAlpha(Image& image, float to, float seconds, float from = -1.0f,
                          UiTween how = {});
Tweens::Handle shakePosition(AnchoredRect& rect, glm::vec2 strength, float seconds,
                             int vibrato = 10);

}  // namespace orbitone
