/*
 * Samples colour and alpha as two independent key tracks and joins them into one vec4. Both tracks
 * go through the same template, which needs keys sorted by time, so setKeys clamps and sorts each
 * track on the way in. A track without keys falls back to white or to full opacity.
 */
#include "platform/render/Gradient.h"

#include <algorithm>
#include <cmath>

namespace orbitone {

namespace {

template <typename Key, typename Value, typename Get>
Value sampleKeys(const std::vector<Key>& keys, float t, Gradient::Mode mode, Value fallback,
                 Get get) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const Key& key) { return time < key.time; });
  auto previous = next - 1;
  // Fixed mode takes the later key: with keys at 0 and 0.5, t = 0.2 already gives the value of the
  // one at 0.5.
  if (mode == Gradient::Mode::Fixed) return get(*next);
  float span = next->time - previous->time;
  float f = span > 0.0f ? (t - previous->time) / span : 1.0f;
  return get(*previous) + (get(*next) - get(*previous)) * f;
}

template <typename Key>
void sortByTime(std::vector<Key>& keys) {
  // Clamping comes before sorting, so times 1.5 and 1.2 both become 1 and keep their given order.
  for (auto& key : keys) key.time = std::clamp(key.time, 0.0f, 1.0f);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   Mode mode)
    : mode_(mode) {
  setKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::between(glm::vec4 from, glm::vec4 to) {
  return Gradient({{glm::vec3(from), 0.0f}, {glm::vec3(to), 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}});
}

void Gradient::setKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  sortByTime(colorKeys_);
  sortByTime(alphaKeys_);
}

glm::vec4 Gradient::evaluate(float time) const {
  // std::clamp passes NaN through, and the key search would then run to end() and read past the
  // last key.
  float t = std::isnan(time) ? 0.0f : std::clamp(time, 0.0f, 1.0f);
  glm::vec3 color = sampleKeys(colorKeys_, t, mode_, glm::vec3(1.0f),
                               [](const GradientColorKey& k) { return k.color; });
  float alpha =
      sampleKeys(alphaKeys_, t, mode_, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return glm::vec4(color, alpha);
}

}  // namespace orbitone
