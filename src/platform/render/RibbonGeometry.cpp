/*
 * Turns each stroke's points into pairs of vertices and the triangles between them. add() moves
 * the points to world space, measures the length along them, then writes two vertices per point
 * that differ only in side, followed by the indices and one run. Indices count from the start of
 * the shared vertex array, so strokes can be added one after another until clear().
 */
#include "platform/render/RibbonGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/Stroke.h"

namespace orbitone {

namespace {

glm::vec3 unitOrZero(glm::vec3 v) {
  float length = glm::length(v);
  return length > 1e-12f ? v / length : glm::vec3(0.0f);
}

}  // namespace

void RibbonGeometry::clear() {
  vertices_.clear();
  indices_.clear();
  runs_.clear();
}

void RibbonGeometry::add(const Stroke& stroke) {
  const auto points = stroke.ribbonPoints();
  const std::size_t count = points.size();
  if (count < 2) return;
  const bool loop = stroke.ribbonLoops();
  // A loop repeats its first point at the end so colour and width run 0..1 around it.
  const std::size_t drawn = loop ? count + 1 : count;
  const glm::mat4 toWorld = stroke.ribbonToWorld();
  world_.resize(drawn);
  arcLength_.resize(drawn);
  for (std::size_t i = 0; i < drawn; ++i)
    world_[i] = glm::vec3(toWorld * glm::vec4(points[i % count], 1.0f));
  arcLength_[0] = 0.0f;
  for (std::size_t i = 1; i < drawn; ++i)
    arcLength_[i] = arcLength_[i - 1] + glm::length(world_[i] - world_[i - 1]);
  const float total = arcLength_[drawn - 1];
  // Points that all coincide have no length to divide by. The negated test also catches NaN, and
  // returning here leaves no partial stroke behind.
  if (!(total > 0.0f) || !std::isfinite(total)) return;

  const Material* material = stroke.ribbonMaterial();
  const glm::vec4 base = material ? material->baseColor() : glm::vec4(1.0f);
  const glm::vec4 emission = material ? material->emission() : glm::vec4(0.0f);
  const Gradient* gradient = stroke.ribbonGradient();
  const bool fromEnd = stroke.ribbonStartsAtEnd();
  const auto colorFractions = stroke.ribbonColorFractions();
  // Fractions given per point count only when there is one for each; otherwise the gradient
  // follows the length.
  const bool colorByFraction = colorFractions.size() == count;

  const auto firstVertex = static_cast<std::uint32_t>(vertices_.size());
  const auto firstIndex = static_cast<std::uint32_t>(indices_.size());
  for (std::size_t i = 0; i < drawn; ++i) {
    glm::vec3 p = world_[i];
    // Neighbours wrap around a loop; an open line's ends use their one segment.
    glm::vec3 before = i > 0 ? p - world_[i - 1] : (loop ? p - world_[count - 1] : glm::vec3(0.0f));
    // A loop's first point and its repeat at the end get the same two neighbours, hence the same
    // tangent and miter, so the seam closes.
    glm::vec3 after = i + 1 < drawn ? world_[i + 1] - p : (loop ? world_[1] - p : glm::vec3(0.0f));
    glm::vec3 in = unitOrZero(before);
    glm::vec3 out = unitOrZero(after);
    glm::vec3 tangent = unitOrZero(in + out);
    // The sum vanishes when the line folds straight back; the outgoing direction then serves, or
    // the incoming one at an open end.
    if (tangent == glm::vec3(0.0f)) tangent = out != glm::vec3(0.0f) ? out : in;
    // Keep the ribbon's width across a corner (miter), capped so spikes stay short.
    float cosHalf = glm::dot(tangent, out != glm::vec3(0.0f) ? out : in);
    // A right-angle turn has cosHalf 0.707 and widens by 1.41; from a 120 degree turn on, the
    // factor stays at 2.
    float miter = 1.0f / std::max(cosHalf, 0.5f);

    float fraction = arcLength_[i] / total;
    // Flips width and gradient together, but not the fractions given per point.
    if (fromEnd) fraction = 1.0f - fraction;
    const float colorAt = colorByFraction ? colorFractions[i % count] : fraction;
    glm::vec4 tint = gradient ? gradient->evaluate(colorAt) : glm::vec4(1.0f);
    // Emission is added after the tint, so the gradient does not dim it.
    glm::vec4 color = base * tint + emission;
    float halfWidth = 0.5f * std::max(stroke.ribbonWidthAt(fraction), 0.0f) * miter;

    StrokeVertex v{{p.x, p.y, p.z},
                   {tangent.x, tangent.y, tangent.z},
                   {color.r, color.g, color.b, color.a},
                   -1.0f,
                   halfWidth};
    vertices_.push_back(v);
    v.side = 1.0f;
    vertices_.push_back(v);
  }
  for (std::size_t i = 0; i + 1 < drawn; ++i) {
    auto a = firstVertex + static_cast<std::uint32_t>(2 * i);
    // Two triangles per segment: with firstVertex 10 and i 1, a is 12, giving 12, 13, 14 and 13,
    // 15, 14.
    indices_.insert(indices_.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  runs_.push_back(
      {stroke.layerBit(), firstIndex, static_cast<std::uint32_t>(indices_.size()) - firstIndex});
}

}  // namespace orbitone
