/*
 * Draws glow and tone mapping as a series of full-screen triangles. The bright pass fills level 0,
 * the downsample walks to smaller levels, and the upsample adds each level onto the next larger
 * one, so level 0 ends up with the summed light that the composite adds to the scene. Programs,
 * uniform locations and the vertex array are made once, so construction and destruction need a
 * current GL context. Drawing leaves depth testing, depth writes and blending off and the target
 * framebuffer bound.
 */
#include "platform/render/BloomPass.h"

#include <algorithm>

#include "platform/render/Gl.h"
#include "platform/render/HdrBuffers.h"

namespace orbitone {

namespace {

// One triangle that covers the screen, made from the vertex index alone.
const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Four bilinear taps at the corners of a texel: a 4x4 box of the source at half size.
const char* kPrefilterFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform vec3 uThreshold;  // threshold, threshold - knee, 0.25 / knee
vec3 bright(vec3 c) {
  c = max(c, vec3(0.0));
  float brightness = max(c.r, max(c.g, c.b));
  float soft = clamp(brightness - uThreshold.y, 0.0, 2.0 * (uThreshold.x - uThreshold.y));
  soft = soft * soft * uThreshold.z;
  float contribution = max(soft, brightness - uThreshold.x) / max(brightness, 1e-5);
  return c * contribution;
}
void main() {
  vec3 sum = bright(texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb) +
             bright(texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb) +
             bright(texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb) +
             bright(texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb);
  fragColor = vec4(sum * 0.25, 1.0);
}
)";

// The bright pass's four taps without the cut. uTexel is one texel of the larger source, so at an
// exact 2:1 size each tap lands on a texel corner and averages 2x2 texels.
const char* kDownsampleFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uSource;
uniform vec2 uTexel;
void main() {
  vec3 sum = texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb +
             texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb +
             texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb +
             texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;
  fragColor = vec4(sum * 0.25, 1.0);
}
)";

// The 3x3 tent over the smaller level from four bilinear taps half a texel off each diagonal,
// added onto the larger one.
const char* kUpsampleFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uSource;
uniform vec2 uTexel;
void main() {
  vec2 d = uTexel * 0.5;
  vec3 s = texture(uSource, vUv + vec2(-d.x, -d.y)).rgb + texture(uSource, vUv + vec2(d.x, -d.y)).rgb +
           texture(uSource, vUv + vec2(-d.x, d.y)).rgb + texture(uSource, vUv + vec2(d.x, d.y)).rgb;
  fragColor = vec4(s * 0.25, 1.0);
}
)";

// The shoulder meets the straight part at 0.8 with the same slope, so no edge shows. An input of
// 1.0 gives 0.8 + 0.2 * (1 - exp(-1)), about 0.926.
const char* kCompositeFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uIntensity;
uniform int uUseBloom;
vec3 toneMap(vec3 c) {
  // Linear below the knee, an exponential shoulder above it that meets 1 at infinity.
  const float knee = 0.8;
  const float room = 1.0 - knee;
  vec3 shoulder = knee + room * (1.0 - exp(-(c - knee) / room));
  return mix(c, shoulder, step(knee, c));
}
void main() {
  vec3 color = max(texture(uScene, vUv).rgb, vec3(0.0));
  // Level 0 is already blurred: one bilinear tap is enough at full size.
  if (uUseBloom != 0) color += texture(uBloom, vUv).rgb * uIntensity;
  fragColor = vec4(toneMap(color), 1.0);
}
)";

}  // namespace

BloomPass::BloomPass()
    : prefilter_(kFullscreenVertex, kPrefilterFragment, "bloom prefilter"),
      downsample_(kFullscreenVertex, kDownsampleFragment, "bloom downsample"),
      upsample_(kFullscreenVertex, kUpsampleFragment, "bloom upsample"),
      composite_(kFullscreenVertex, kCompositeFragment, "bloom composite") {
  prefilterThreshold_ = prefilter_.uniform("uThreshold");
  prefilterTexel_ = prefilter_.uniform("uTexel");
  downsampleTexel_ = downsample_.uniform("uTexel");
  upsampleTexel_ = upsample_.uniform("uTexel");
  compositeIntensity_ = composite_.uniform("uIntensity");
  compositeUseBloom_ = composite_.uniform("uUseBloom");
  // Sampler units are stored in each program, so setting them once here is enough; they must match
  // the texture units used in apply.
  composite_.use();
  glUniform1i(composite_.uniform("uScene"), 0);
  glUniform1i(composite_.uniform("uBloom"), 1);
  for (const ShaderProgram* p : {&prefilter_, &downsample_, &upsample_}) {
    p->use();
    glUniform1i(p->uniform("uSource"), 0);
  }
  glUseProgram(0);
  // The core profile refuses to draw without a bound vertex array, even though the shader reads no
  // attributes.
  glGenVertexArrays(1, &emptyVao_);
}

BloomPass::~BloomPass() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

void BloomPass::drawFullscreen() {
  // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), which covers the whole viewport
  // without a diagonal seam.
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void BloomPass::apply(HdrBuffers& buffers, const BloomSettings& settings, unsigned framebuffer,
                      int width, int height) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glActiveTexture(GL_TEXTURE0);

  // A maxLevels below 1 counts as 1, so only the enabled flag, the intensity or buffers without
  // levels turn the glow off.
  const int levels = std::min(buffers.bloomLevels(), std::max(settings.maxLevels, 1));
  const bool bloom = settings.enabled && settings.intensity > 0.0f && levels > 0;
  if (bloom) {
    // Bright pass: scene -> level 0 at half size.
    glBindFramebuffer(GL_FRAMEBUFFER, buffers.bloomFramebuffer(0));
    glViewport(0, 0, buffers.bloomWidth(0), buffers.bloomHeight(0));
    prefilter_.use();
    // The floor keeps 0.25 / knee finite when the threshold or softKnee is 0. With threshold 1 and
    // softKnee 0.1 the curve starts at 0.9, keeps 0.025 at brightness 1.0, and meets the straight
    // cut at 1.1, where both give 0.1.
    float knee = std::max(settings.softKnee * settings.threshold, 1e-4f);
    glUniform3f(prefilterThreshold_, settings.threshold, settings.threshold - knee, 0.25f / knee);
    glUniform2f(prefilterTexel_, 1.0f / float(buffers.width()), 1.0f / float(buffers.height()));
    glBindTexture(GL_TEXTURE_2D, buffers.sceneColor());
    drawFullscreen();

    downsample_.use();
    for (int level = 1; level < levels; ++level) {
      glBindFramebuffer(GL_FRAMEBUFFER, buffers.bloomFramebuffer(level));
      glViewport(0, 0, buffers.bloomWidth(level), buffers.bloomHeight(level));
      // The texel size is that of the level being read, not the one being drawn.
      glUniform2f(downsampleTexel_, 1.0f / float(buffers.bloomWidth(level - 1)),
                  1.0f / float(buffers.bloomHeight(level - 1)));
      glBindTexture(GL_TEXTURE_2D, buffers.bloomTexture(level - 1));
      drawFullscreen();
    }

    // Back up the chain, each level adding its blurred smaller neighbour.
    upsample_.use();
    // Additive blending keeps the light the downsample left in each target; without it the
    // upsample would overwrite that level.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // Smallest first: with three levels, 2 is added to 1, then 1 to 0, so level 1 already carries
    // level 2's light when it is read. A single level skips the loop.
    for (int level = levels - 1; level > 0; --level) {
      glBindFramebuffer(GL_FRAMEBUFFER, buffers.bloomFramebuffer(level - 1));
      glViewport(0, 0, buffers.bloomWidth(level - 1), buffers.bloomHeight(level - 1));
      glUniform2f(upsampleTexel_, 1.0f / float(buffers.bloomWidth(level)),
                  1.0f / float(buffers.bloomHeight(level)));
      glBindTexture(GL_TEXTURE_2D, buffers.bloomTexture(level));
      drawFullscreen();
    }
    // The composite must replace the target's old contents, not add to them.
    glDisable(GL_BLEND);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  composite_.use();
  glUniform1f(compositeIntensity_, settings.intensity);
  // With bloom off the level 0 texture may still hold an earlier frame's glow, so the shader must
  // not add it.
  glUniform1i(compositeUseBloom_, bloom ? 1 : 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, buffers.bloomTexture(0));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, buffers.sceneColor());
  drawFullscreen();
  glBindVertexArray(0);
}

}  // namespace orbitone
