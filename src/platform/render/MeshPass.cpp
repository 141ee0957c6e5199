/*
 * Draws the gathered meshes with instancing, using one buffer that holds the instances of all runs
 * one after another. After clear() and the add() calls, upload() builds the runs and fills that
 * buffer; draw() can then be called for several cameras on the same data. For each run whose layer
 * the camera sees, draw() binds the mesh's own vertex array and points its instance attributes at
 * the run's part of the buffer.
 */
#include "platform/render/MeshPass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Gl.h"
#include "platform/render/Mesh.h"

namespace orbitone {

namespace {

// A matrix attribute takes one location per column, which is why the numbers jump from 2 to 6 to
// 9. The eye is the origin of view space, so the negated position points to it. Colours are flat
// because they are the same across an instance.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;      // 2..5
layout(location = 6) in mat3 aNormalModel; // 6..8
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aEmission;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vNormal;
out vec3 vToEye;
flat out vec4 vColor;
flat out vec4 vEmission;
void main() {
  vec4 viewPosition = uView * aModel * vec4(aPosition, 1.0);
  vNormal = mat3(uView) * (aNormalModel * aNormal);
  vToEye = -viewPosition.xyz;
  vColor = aColor;
  vEmission = aEmission;
  gl_Position = uProjection * viewPosition;
}
)";

// Light falls from 1.0 where the surface faces the eye to 0.35 at the rim. A facing of 0.1 that
// changes by 0.1 per pixel gives a coverage of 0.5; a negative facing gives 0, so blending adds no
// colour there. The 1e-6 keeps the division defined where the facing does not change.
const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vToEye;
flat in vec4 vColor;
flat in vec4 vEmission;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(vToEye);
  // Signed against the triangle's seen side: negative past where a curved surface turns away
  // (the flat triangle reaches beyond it); a flat mesh seen from behind stays positive.
  vec3 seenSide = cross(dFdx(vToEye), dFdy(vToEye));
  if (dot(seenSide, vToEye) < 0.0) seenSide = -seenSide;
  float facing = dot(n, toEye);
  if (dot(n, seenSide) < 0.0) facing = -facing;
  // The rim covers the pixel partly. Near a round outline the facing grows as the root of the
  // distance inside it, so the facing over twice its change to the next pixel is that distance.
  // The fade runs over the pixel inside: the triangles reach hardly past the outline.
  float coverage = clamp(facing / max(2.0 * fwidth(facing), 1e-6), 0.0, 1.0);
  vec3 lit = vColor.rgb * (0.35 + 0.65 * abs(facing)) + vEmission.rgb;  // light from the eye
  fragColor = vec4(lit, coverage);  // a colour's alpha does not thin meshes; only the rim does
}
)";

// These must match the layout locations in the vertex shader.
constexpr GLuint kModelLocation = 2;
constexpr GLuint kNormalLocation = 6;
constexpr GLuint kColorLocation = 9;
constexpr GLuint kEmissionLocation = 10;

// Points the instance attributes of the bound vertex array at `first` onwards.
void pointInstanceAttributes(std::size_t first) {
  constexpr GLsizei stride = sizeof(MeshInstance);
  // glDrawElementsInstanced takes no first instance, so the run's start is built into the
  // attribute offsets instead.
  const std::size_t base = first * sizeof(MeshInstance);
  auto at = [base](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
  // One attribute per matrix column, at 0, 16, 32 and 48 bytes into the matrix. A divisor of 1
  // moves to the next value per instance rather than per vertex.
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(kModelLocation + c);
    glVertexAttribPointer(kModelLocation + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
    glVertexAttribDivisor(kModelLocation + c, 1);
  }
  for (GLuint c = 0; c < 3; ++c) {
    glEnableVertexAttribArray(kNormalLocation + c);
    glVertexAttribPointer(kNormalLocation + c, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, normal) + c * sizeof(glm::vec3)));
    glVertexAttribDivisor(kNormalLocation + c, 1);
  }
  glEnableVertexAttribArray(kColorLocation);
  glVertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(MeshInstance, color)));
  glVertexAttribDivisor(kColorLocation, 1);
  glEnableVertexAttribArray(kEmissionLocation);
  glVertexAttribPointer(kEmissionLocation, 4, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(MeshInstance, emission)));
  glVertexAttribDivisor(kEmissionLocation, 1);
}

}  // namespace

// Needs a current GL context, as the shader program and the buffer are made here.
MeshPass::MeshPass() : program_(kVertexShader, kFragmentShader, "mesh") {
  view_ = program_.uniform("uView");
  projection_ = program_.uniform("uProjection");
  glGenBuffers(1, &instanceBuffer_);
}

MeshPass::~MeshPass() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

void MeshPass::upload() {
  instances_.finish();
  const auto instances = instances_.instances();
  const std::size_t bytes = instances.size() * sizeof(MeshInstance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Growing at least twofold keeps reallocations rare: from 1000 bytes, a need of 1200 allocates
  // 2000 and a need of 3000 allocates 3000. The old contents are dropped, which is fine because
  // the whole frame is written next.
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

int MeshPass::draw(const glm::mat4& view, const glm::mat4& projection, std::uint32_t layerMask) {
  if (instances_.runs().empty() || !program_.valid()) return 0;
  program_.use();
  glUniformMatrix4fv(view_, 1, GL_FALSE, glm::value_ptr(view));
  glUniformMatrix4fv(projection_, 1, GL_FALSE, glm::value_ptr(projection));
  int calls = 0;
  for (const MeshInstanceList::Run& run : instances_.runs()) {
    if (!(run.layerBit & layerMask)) continue;
    run.mesh->bindForDrawing();
    // Has to follow bindForDrawing(), which leaves the mesh's vertex buffer bound on first use;
    // glVertexAttribPointer records whichever buffer is bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Set again for each run, because runs of one mesh on different layers share a vertex array
    // but start at different instances.
    pointInstanceAttributes(run.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(run.mesh->indices().size()),
                            GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(run.instanceCount));
    ++calls;
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // Unbinding keeps later attribute or index buffer calls from changing the last mesh's vertex
  // array.
  glBindVertexArray(0);
  return calls;
}

}  // namespace orbitone
