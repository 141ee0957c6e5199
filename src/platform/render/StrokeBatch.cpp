#include "platform/render/StrokeBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/SceneObject.h"
#include "platform/render/Gl.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/Stroke.h"

namespace orbitone {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aTangent;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aSideWidth;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec2 uViewport;
uniform int uOrthographic;
out vec4 vColor;
noperspective out float vEdgePx;
flat out float vHalfPx;
void main() {
  vec4 viewPosition = uView * vec4(aPosition, 1.0);
  vec3 viewTangent = mat3(uView) * aTangent;
  // Left-handed view space: the eye is at the origin looking down +z.
  vec3 toEye = uOrthographic != 0 ? vec3(0.0, 0.0, -1.0) : -viewPosition.xyz;
  vec3 side = cross(viewTangent, toEye);
  float sideLength = length(side);
  side = sideLength > 1e-8 ? side / sideLength : vec3(1.0, 0.0, 0.0);
  float depth = uOrthographic != 0 ? 1.0 : max(viewPosition.z, 1e-4);
  float pixelsPerUnit = uProjection[1][1] * 0.5 * uViewport.y / depth;
  float halfPx = aSideWidth.y * pixelsPerUnit;
  // Lines thinner than a pixel are drawn a pixel wide and fainter, so they do not shimmer;
  // one more pixel on each side leaves room for the smoothed edge.
  float coreHalfPx = max(halfPx, 0.5);
  float drawnHalfPx = coreHalfPx + 1.0;
  viewPosition.xyz += side * (aSideWidth.x * drawnHalfPx / pixelsPerUnit);
  gl_Position = uProjection * viewPosition;
  vEdgePx = aSideWidth.x * drawnHalfPx;
  vHalfPx = coreHalfPx;
  float thinness = clamp(halfPx / 0.5, 0.0, 1.0);
  vColor = vec4(aColor.rgb, aColor.a * thinness);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
noperspective in float vEdgePx;
flat in float vHalfPx;
out vec4 fragColor;
void main() {
  float coverage = clamp(vHalfPx + 0.5 - abs(vEdgePx), 0.0, 1.0);
  if (coverage <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

glm::vec3 unitOrZero(glm::vec3 v) {
  float length = glm::length(v);
  return length > 1e-12f ? v / length : glm::vec3(0.0f);
}

}  // namespace

StrokeBatch::StrokeBatch() : program_(kVertexShader, kFragmentShader, "line stroke") {
  viewLocation_ = program_.uniform("uView");
  projectionLocation_ = program_.uniform("uProjection");
  viewportLocation_ = program_.uniform("uViewport");
  orthographicLocation_ = program_.uniform("uOrthographic");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  constexpr GLsizei stride = sizeof(StrokeVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(StrokeVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(StrokeVertex, tangent)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(StrokeVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(StrokeVertex, side)));
  glBindVertexArray(0);
}

StrokeBatch::~StrokeBatch() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void StrokeBatch::clear() {
  vertices_.clear();
  indices_.clear();
  runs_.clear();
}

void StrokeBatch::add(const Stroke& stroke) {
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
  if (!(total > 0.0f) || !std::isfinite(total)) return;

  const Material* material = stroke.ribbonMaterial();
  const glm::vec4 base = material ? material->baseColor() : glm::vec4(1.0f);
  const glm::vec4 emission = material ? material->emission() : glm::vec4(0.0f);
  const Gradient* gradient = stroke.ribbonGradient();
  const bool fromEnd = stroke.ribbonStartsAtEnd();
  const auto colorFractions = stroke.ribbonColorFractions();
  const bool colorByFraction = colorFractions.size() == count;

  const auto firstVertex = static_cast<std::uint32_t>(vertices_.size());
  const auto firstIndex = static_cast<std::uint32_t>(indices_.size());
  for (std::size_t i = 0; i < drawn; ++i) {
    glm::vec3 p = world_[i];
    // Neighbours wrap around a loop; an open line's ends use their one segment.
    glm::vec3 before = i > 0 ? p - world_[i - 1] : (loop ? p - world_[count - 1] : glm::vec3(0.0f));
    glm::vec3 after = i + 1 < drawn ? world_[i + 1] - p : (loop ? world_[1] - p : glm::vec3(0.0f));
    glm::vec3 in = unitOrZero(before);
    glm::vec3 out = unitOrZero(after);
    glm::vec3 tangent = unitOrZero(in + out);
    if (tangent == glm::vec3(0.0f)) tangent = out != glm::vec3(0.0f) ? out : in;
    // Keep the ribbon's width across a corner (miter), capped so spikes stay short.
    float cosHalf = glm::dot(tangent, out != glm::vec3(0.0f) ? out : in);
    float miter = 1.0f / std::max(cosHalf, 0.5f);

    float fraction = arcLength_[i] / total;
    if (fromEnd) fraction = 1.0f - fraction;
    const float colorAt = colorByFraction ? colorFractions[i % count] : fraction;
    glm::vec4 tint = gradient ? gradient->evaluate(colorAt) : glm::vec4(1.0f);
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
    indices_.insert(indices_.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  runs_.push_back(
      {stroke.layerBit(), firstIndex, static_cast<std::uint32_t>(indices_.size()) - firstIndex});
}

void StrokeBatch::upload() {
  const std::size_t vertexBytes = vertices_.size() * sizeof(StrokeVertex);
  const std::size_t indexBytes = indices_.size() * sizeof(std::uint32_t);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (vertexBytes > vboCapacity_) {
    vboCapacity_ = std::max(vertexBytes, vboCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (vertexBytes)
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices_.data());
  if (indexBytes > iboCapacity_) {
    iboCapacity_ = std::max(indexBytes, iboCapacity_ * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboCapacity_), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  if (indexBytes)
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                    indices_.data());
  glBindVertexArray(0);
}

int StrokeBatch::draw(const View& view) {
  if (runs_.empty() || !program_.valid()) return 0;
  program_.use();
  glUniformMatrix4fv(viewLocation_, 1, GL_FALSE, glm::value_ptr(view.view));
  glUniformMatrix4fv(projectionLocation_, 1, GL_FALSE, glm::value_ptr(view.projection));
  glUniform2f(viewportLocation_, view.viewportWidth, view.viewportHeight);
  glUniform1i(orthographicLocation_, view.orthographic ? 1 : 0);
  glBindVertexArray(vao_);

  int calls = 0;
  std::size_t i = 0;
  while (i < runs_.size()) {
    if (!(runs_[i].layerBit & view.layerMask)) {
      ++i;
      continue;
    }
    std::uint32_t first = runs_[i].firstIndex;
    std::uint32_t count = 0;
    while (i < runs_.size() && (runs_[i].layerBit & view.layerMask)) count += runs_[i++].indexCount;
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
    ++calls;
  }
  glBindVertexArray(0);
  return calls;
}

}  // namespace orbitone
