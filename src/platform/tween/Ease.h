#pragma once
// Easing curves: each maps a tween's linear progress t (0..1) to the eased progress. Every
// family comes as ease-in (slow start), ease-out (slow end) and ease-in-out.
#include <optional>
#include <string_view>

namespace orbitone {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Eased progress; t is clamped to 0..1, and every curve gives 0 at 0 and 1 at 1 (back and
// elastic overshoot in between).
float easeValue(Ease ease, float t);

// "OutCubic", "InOutBack", ...: the names the screen configuration uses.
std::string_view easeName(Ease ease);
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace orbitone
