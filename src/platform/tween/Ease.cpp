/*
 * Maps progress from 0 to 1 onto easing curves and converts between curves and their names. Most
 * families are written once as an ease-in function, and out and inOut derive the other two forms
 * by mirroring it. easeValue clamps its input and pins both ends before choosing a curve.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orbitone {

namespace {

constexpr float kPi = 3.14159265358979f;
// The overshoot of the back curves (about 10 %).
constexpr float kBack = 1.70158f;

// Four parabolas with n = d * d, so the first reaches exactly 1 at t = 1 / 2.75. The later arcs
// dip to 0.75, 0.9375 and 0.984375 and meet at 1: at t = 2 / 2.75 the second gives 0.25 + 0.75.
float outBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// An ease-in curve turned into its ease-out and ease-in-out forms.
template <typename In>
float out(In in, float t) {
  // Turns the curve half a turn about its centre: inQuad at t = 0.25 becomes 1 - 0.75 * 0.75 =
  // 0.4375.
  return 1.0f - in(1.0f - t);
}
template <typename In>
float inOut(In in, float t) {
  // Each half runs the curve at double speed and half height: inQuad gives 0.125 at t = 0.25 and
  // 0.875 at t = 0.75.
  return t < 0.5f ? in(2.0f * t) / 2.0f : 1.0f - in(2.0f - 2.0f * t) / 2.0f;
}

float inSine(float t) {
  return 1.0f - std::cos(t * kPi / 2.0f);
}
float inQuad(float t) {
  return t * t;
}
float inCubic(float t) {
  return t * t * t;
}
float inQuart(float t) {
  return t * t * t * t;
}
float inExpo(float t) {
  // The power alone would give about 0.001 at t = 0, so zero is returned explicitly.
  return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}
float inBack(float t) {
  // Dips to about -0.1 near t = 0.42 before rising, so results can leave the 0 to 1 range.
  return (kBack + 1.0f) * t * t * t - kBack * t * t;
}
float inElastic(float t) {
  if (t <= 0.0f || t >= 1.0f) return t;
  // The sine repeats every 0.3 of t while the power grows its swing towards the end.
  return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
}
float inBounce(float t) {
  return 1.0f - outBounce(1.0f - t);
}

// The order must match the enumerator values, because the position in this table is cast to and
// from Ease.
constexpr std::array<std::string_view, 25> kNames = {
    "Linear",     "InSine",       "OutSine",    "InOutSine", "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic",    "OutCubic",  "InOutCubic",
    "InQuart",    "OutQuart",     "InOutQuart", "InExpo",    "OutExpo",
    "InOutExpo",  "InBack",       "OutBack",    "InOutBack", "InElastic",
    "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};

}  // namespace

float easeValue(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (t >= 1.0f) return 1.0f;  // exact end values, whatever rounding the curve has
  if (t <= 0.0f) return 0.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return inSine(t);
    case Ease::OutSine:
      return out(inSine, t);
    case Ease::InOutSine:
      return inOut(inSine, t);
    case Ease::InQuad:
      return inQuad(t);
    case Ease::OutQuad:
      return out(inQuad, t);
    case Ease::InOutQuad:
      return inOut(inQuad, t);
    case Ease::InCubic:
      return inCubic(t);
    case Ease::OutCubic:
      return out(inCubic, t);
    case Ease::InOutCubic:
      return inOut(inCubic, t);
    case Ease::InQuart:
      return inQuart(t);
    case Ease::OutQuart:
      return out(inQuart, t);
    case Ease::InOutQuart:
      return inOut(inQuart, t);
    case Ease::InExpo:
      return inExpo(t);
    case Ease::OutExpo:
      return out(inExpo, t);
    case Ease::InOutExpo:
      return inOut(inExpo, t);
    case Ease::InBack:
      return inBack(t);
    case Ease::OutBack:
      return out(inBack, t);
    case Ease::InOutBack:
      return inOut(inBack, t);
    case Ease::InElastic:
      return inElastic(t);
    case Ease::OutElastic:
      return out(inElastic, t);
    case Ease::InOutElastic:
      return inOut(inElastic, t);
    case Ease::InBounce:
      return inBounce(t);
    case Ease::OutBounce:
      // Called directly because inBounce is itself the mirror of outBounce.
      return outBounce(t);
    case Ease::InOutBounce:
      return inOut(inBounce, t);
  }
  // Reached only for a value that matches none of the cases, which then moves linearly.
  return t;
}

std::string_view easeName(Ease ease) {
  return kNames[static_cast<std::size_t>(ease)];
}

std::optional<Ease> easeFromName(std::string_view name) {
  // The match is exact, including case; an unknown name gives nullopt.
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace orbitone
