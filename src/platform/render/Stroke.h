#pragma once
// What the ribbon batch needs from anything drawn as a camera-facing ribbon (line strokes and
// trail strokes): its points, how they reach world space, and its width and colour along it.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <span>

#include "platform/render/Drawable.h"

namespace orbitone {

class Gradient;
class Material;

class Stroke : public Drawable {
 public:
  virtual std::span<const glm::vec3> ribbonPoints() const = 0;
  virtual glm::mat4 ribbonToWorld() const = 0;
  virtual bool ribbonLoops() const { return false; }
  // Fractions run 0..1 from the first point, or from the last when this is true.
  virtual bool ribbonStartsAtEnd() const { return false; }
  // Where the colour is read for each point (0..1) when it follows something other than the
  // length along the ribbon (a trail's point ages), one per point. Empty: by length, like width.
  virtual std::span<const float> ribbonColorFractions() const { return {}; }
  virtual float ribbonWidthAt(float fraction) const = 0;
  virtual const Gradient* ribbonGradient() const = 0;
  virtual const Material* ribbonMaterial() const = 0;

 protected:
  Stroke() = default;
};

}  // namespace orbitone
