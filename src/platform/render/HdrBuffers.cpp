/*
 * Allocates and frees the GL objects behind an HDR render target: a half-float scene colour
 * texture with a depth renderbuffer, and a chain of ever smaller bloom textures, each with its own
 * framebuffer. ensureSize() frees the old set before building a new one and the destructor frees
 * the last, so both need the GL context that owns the objects to be current. bloomLevels_ counts
 * the levels that hold live objects, and release() walks exactly that many.
 */
#include "platform/render/HdrBuffers.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"

namespace orbitone {

namespace {

GLuint makeFloatTexture(int width, int height, GLenum format) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, GL_RGBA,
               GL_HALF_FLOAT, nullptr);
  // Only mip level 0 exists; GL's default min filter expects a full mipmap chain and would leave
  // the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// A zero depth gives a colour-only framebuffer. An incomplete one is logged but still returned,
// and the new framebuffer stays bound.
GLuint makeFramebuffer(GLuint color, GLuint depth) {
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    logError("HDR framebuffer is incomplete");
  return framebuffer;
}

}  // namespace

HdrBuffers::~HdrBuffers() {
  release();
}

void HdrBuffers::ensureSize(int width, int height) {
  if (width == width_ && height == height_ && sceneFramebuffer_) return;
  release();
  width_ = width;
  height_ = height;

  // The scene keeps half floats so dark gradients do not band; the blurred glow needs less
  // precision, and the packed format halves the traffic of the blur passes.
  sceneColor_ = makeFloatTexture(width, height, GL_RGBA16F);
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  sceneFramebuffer_ = makeFramebuffer(sceneColor_, sceneDepth_);

  // Halve down to a few pixels: the widest blur then spans a good part of the picture.
  int w = std::max(width / 2, 1);
  int h = std::max(height / 2, 1);
  bloomLevels_ = 0;
  // The size test follows the creation, so even a 1x1 picture gets one level. A 256x256 picture
  // gets six: 128, 64, 32, 16, 8 and 4.
  while (bloomLevels_ < kMaxBloomLevels) {
    bloomTextures_[bloomLevels_] = makeFloatTexture(w, h, GL_R11F_G11F_B10F);
    bloomFramebuffers_[bloomLevels_] = makeFramebuffer(bloomTextures_[bloomLevels_], 0);
    bloomSizes_[bloomLevels_] = {w, h};
    ++bloomLevels_;
    if (w <= 4 || h <= 4) break;
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void HdrBuffers::release() {
  for (int i = 0; i < bloomLevels_; ++i) {
    glDeleteFramebuffers(1, &bloomFramebuffers_[i]);
    glDeleteTextures(1, &bloomTextures_[i]);
    bloomFramebuffers_[i] = 0;
    bloomTextures_[i] = 0;
  }
  bloomLevels_ = 0;
  if (sceneFramebuffer_) glDeleteFramebuffers(1, &sceneFramebuffer_);
  if (sceneColor_) glDeleteTextures(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  // Zeroed names and sizes make a second release() harmless.
  sceneFramebuffer_ = sceneColor_ = sceneDepth_ = 0;
  width_ = height_ = 0;
}

}  // namespace orbitone
