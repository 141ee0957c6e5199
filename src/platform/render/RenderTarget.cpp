/*
 * Implements the window and offscreen targets and the HDR buffers that go with them. hdrBuffers()
 * passes on the current size at each call, so a resize reaches those buffers at the next draw. An
 * offscreen target replaces its texture and framebuffer together when its size changes, while a
 * window target asks its context for the size every time.
 */
#include "platform/render/RenderTarget.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/HdrBuffers.h"

namespace orbitone {

RenderTarget::RenderTarget() : hdr_(std::make_unique<HdrBuffers>()) {}
// Defined here because unique_ptr needs the complete HdrBuffers type to delete it.
RenderTarget::~RenderTarget() = default;

HdrBuffers& RenderTarget::hdrBuffers() {
  hdr_->ensureSize(width(), height());
  return *hdr_;
}

OffscreenTarget::OffscreenTarget(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  create();
}

OffscreenTarget::~OffscreenTarget() {
  release();
}

void OffscreenTarget::resize(int width, int height) {
  // Clamped before the comparison, so resize(0, 0) on a 1x1 target changes nothing.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  // The GL names may differ after this, so callers must fetch framebuffer() and colorTexture()
  // again.
  release();
  width_ = width;
  height_ = height;
  create();
}

void OffscreenTarget::create() {
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    logError("Offscreen target ", width_, "x", height_, " is incomplete");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void OffscreenTarget::release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteTextures(1, &color_);
  framebuffer_ = 0;
  color_ = 0;
}

int WindowTarget::width() const {
  int w = 0, h = 0;
  context_->drawableSize(&w, &h);
  return std::max(w, 1);
}

int WindowTarget::height() const {
  int w = 0, h = 0;
  context_->drawableSize(&w, &h);
  // At least 1, as the renderer divides width by height for the aspect ratio.
  return std::max(h, 1);
}

}  // namespace orbitone
