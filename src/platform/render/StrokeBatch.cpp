/*
 * Draws queued ribbon strokes with OpenGL. The constructor fixes the vertex layout in a vertex
 * array object, upload copies the CPU arrays gathered by geometry_ into the GPU buffers, and draw
 * renders them for one camera. Ribbon width is worked out on the GPU from that camera's matrices
 * and viewport, so draw can run repeatedly after one upload. Draw takes its index ranges from the
 * CPU runs but its data from the GPU buffers, so strokes added after upload must be uploaded
 * before drawing.
 */
#include "platform/render/StrokeBatch.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Gl.h"

namespace orbitone {

namespace {

// Both vertices of a pair share a position and are pushed apart by the sign in aSideWidth.x,
// across the tangent and the direction to the eye; aSideWidth.y is the half width in view units.
// With uProjection[1][1] = 1, a 1080 pixel high viewport and depth 10, one unit covers 54 pixels.
// A half width of 0.002 is then 0.108 pixels: it is drawn with a 0.5 pixel core at 0.216 of its
// alpha. When the tangent points at the eye the cross product vanishes, and the x axis stands in.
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

// Coverage falls from 1 to 0 over the one pixel centred on the ribbon's edge: with vHalfPx = 2 it
// is full up to 1.5 pixels from the centre line and gone at 2.5, inside the 3 pixels drawn. The
// distance is interpolated without perspective because it is measured in screen pixels.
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
  // The element buffer binding is stored in the bound vertex array, so later binding vao_ alone
  // brings the indices back.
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

void StrokeBatch::upload() {
  const auto& vertices = geometry_.vertices();
  const auto& indices = geometry_.indices();
  const std::size_t vertexBytes = vertices.size() * sizeof(StrokeVertex);
  const std::size_t indexBytes = indices.size() * sizeof(std::uint32_t);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Growth at least doubles: a capacity of 1000 bytes becomes 2000 for a need of 1200, but 5000
  // for a need of 5000. Reallocating discards the old contents, which is fine because the whole
  // array is written from offset 0 below.
  if (vertexBytes > vboCapacity_) {
    vboCapacity_ = std::max(vertexBytes, vboCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (vertexBytes)
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices.data());
  if (indexBytes > iboCapacity_) {
    iboCapacity_ = std::max(indexBytes, iboCapacity_ * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboCapacity_), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  if (indexBytes)
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                    indices.data());
  glBindVertexArray(0);
}

int StrokeBatch::draw(const View& view) {
  const auto& runs = geometry_.runs();
  if (runs.empty() || !program_.valid()) return 0;
  program_.use();
  glUniformMatrix4fv(viewLocation_, 1, GL_FALSE, glm::value_ptr(view.view));
  glUniformMatrix4fv(projectionLocation_, 1, GL_FALSE, glm::value_ptr(view.projection));
  glUniform2f(viewportLocation_, view.viewportWidth, view.viewportHeight);
  glUniform1i(orthographicLocation_, view.orthographic ? 1 : 0);
  glBindVertexArray(vao_);

  int calls = 0;
  std::size_t i = 0;
  while (i < runs.size()) {
    if (!(runs[i].layerBit & view.layerMask)) {
      ++i;
      continue;
    }
    // Neighbouring visible runs merge into one call, which relies on their index ranges following
    // each other without gaps. With mask 1, layer bits 1, 1, 2, 1 and counts 6, 12, 6, 6, this
    // draws 18 indices from 0, then 6 from 24.
    std::uint32_t first = runs[i].firstIndex;
    std::uint32_t count = 0;
    while (i < runs.size() && (runs[i].layerBit & view.layerMask)) count += runs[i++].indexCount;
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
    ++calls;
  }
  glBindVertexArray(0);
  return calls;
}

}  // namespace orbitone
