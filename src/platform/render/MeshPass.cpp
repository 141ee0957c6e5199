#include "platform/render/MeshPass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/SceneObject.h"
#include "platform/render/Gl.h"
#include "platform/render/MeshDrawable.h"

namespace orbitone {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vNormal;
out vec3 vToEye;
void main() {
  vec4 viewPosition = uView * uModel * vec4(aPosition, 1.0);
  vNormal = mat3(uView) * (transpose(inverse(mat3(uModel))) * aNormal);
  vToEye = -viewPosition.xyz;
  gl_Position = uProjection * viewPosition;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vToEye;
uniform vec4 uColor;
uniform vec4 uEmission;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float facing = abs(dot(n, normalize(vToEye)));  // light from the eye; both sides lit
  vec3 lit = uColor.rgb * (0.35 + 0.65 * facing) + uEmission.rgb;
  fragColor = vec4(lit, uColor.a);
}
)";

}  // namespace

MeshPass::MeshPass() : program_(kVertexShader, kFragmentShader, "mesh") {
  model_ = program_.uniform("uModel");
  view_ = program_.uniform("uView");
  projection_ = program_.uniform("uProjection");
  color_ = program_.uniform("uColor");
  emission_ = program_.uniform("uEmission");
  renderers_.reserve(64);
}

int MeshPass::draw(const glm::mat4& view, const glm::mat4& projection, std::uint32_t layerMask) {
  if (renderers_.empty() || !program_.valid()) return 0;
  program_.use();
  glUniformMatrix4fv(view_, 1, GL_FALSE, glm::value_ptr(view));
  glUniformMatrix4fv(projection_, 1, GL_FALSE, glm::value_ptr(projection));
  int calls = 0;
  for (MeshDrawable* renderer : renderers_) {
    if (!(renderer->layerBit() & layerMask) || !renderer->mesh()) continue;
    const Material* material = renderer->material().get();
    glm::vec4 color = material ? material->baseColor() : glm::vec4(1.0f);
    glm::vec4 emission = material ? material->emission() : glm::vec4(0.0f);
    glm::mat4 model = renderer->object().localToWorld();
    glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(model));
    glUniform4f(color_, color.r, color.g, color.b, color.a);
    glUniform4f(emission_, emission.r, emission.g, emission.b, emission.a);
    renderer->mesh()->bindForDrawing();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(renderer->mesh()->indices().size()),
                   GL_UNSIGNED_INT, nullptr);
    ++calls;
  }
  glBindVertexArray(0);
  return calls;
}

}  // namespace orbitone
