#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, each with a time. Between keys the
// colour blends linearly (in Fixed mode it jumps to each next key); outside them it holds the
// nearest key. Times are clamped to 0..1.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace orbitone {

struct GradientColorKey {
  glm::vec3 color{1.0f};
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

class Gradient {
 public:
  enum class Mode { Blend, Fixed };

  Gradient() = default;  // white, opaque everywhere
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
           Mode mode = Mode::Blend);
  // Two opaque colours from `from` at 0 to `to` at 1 (alpha taken from the colours).
  static Gradient between(glm::vec4 from, glm::vec4 to);

  void setKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  Mode mode() const { return mode_; }
  void setMode(Mode mode) { mode_ = mode; }

  glm::vec4 evaluate(float time) const;

 private:
  std::vector<GradientColorKey> colorKeys_;  // sorted by time
  std::vector<GradientAlphaKey> alphaKeys_;  // sorted by time
  Mode mode_ = Mode::Blend;
};

}  // namespace orbitone
