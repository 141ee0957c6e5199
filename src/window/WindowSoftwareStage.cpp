#include "window/WindowSoftwareStage.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTarget.h"
#include "window/WindowOverlay.h"

namespace orbitone {

namespace {
// Shown at least this often, whatever changed: a safety net for anything the signatures miss.
constexpr double kSlowTickSeconds = 1.0;
// For this long after an input event the overlay is shown as often as it changes; otherwise at
// most this many times a second.
constexpr double kHandSeconds = 1.0;
constexpr double kCalmRate = 8.0;
// The stage's own threads: the drawing is a few milliseconds a frame, and the overlay, the
// sound and the GL driver want the other cores.
constexpr int kStageThreads = 2;
}  // namespace

bool WindowSoftwareStage::wanted(const GraphicsContext& context) {
  if (const char* forced = std::getenv("ORBITONE_SOFTWARE_STAGE"); forced && *forced)
    return std::string(forced) != "0";
  const std::string name = context.rendererName();
  for (const char* software : {"llvmpipe", "softpipe", "swrast"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

WindowSoftwareStage::WindowSoftwareStage(GraphicsContext& context, Runtime& runtime,
                                         WindowOverlay& overlay, const RenderTarget& target)
    : context_(context),
      runtime_(runtime),
      overlay_(overlay),
      target_(target),
      cpu_(kStageThreads) {
  cpu_.setSkipUnchanged(true);
  logInfo("The GL driver draws on the CPU (", context.rendererName(),
          "): the stage is drawn by the app's own renderer, frames only when they change");
  drawHook_ = runtime_.addHook(FramePhase::Render, [this] { draw(); });
  presentHook_ = runtime_.addHook(FramePhase::EndOfFrame, [this] {
    if (!showing_) return;
    context_.present();
    ++framesShown_;
  });
}

WindowSoftwareStage::~WindowSoftwareStage() {
  drawHook_.reset();
  presentHook_.reset();
  overlay_.setDrawn(true);
  context_.makeCurrent();
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
}

void WindowSoftwareStage::draw() {
  showing_ = false;
  const Uint32 flags = context_.window() ? SDL_GetWindowFlags(context_.window()) : 0;
  int width = 0;
  int height = 0;
  context_.drawableSize(&width, &height);
  if ((flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) || width <= 0 || height <= 0) {
    overlay_.setDrawn(false);
    showNext_ = true;  // shown again as soon as it can be seen
    return;
  }
  context_.makeCurrent();
  cpu_.setCentreShift(target_.centreShift());
  cpu_.renderCameras(runtime_, width, height);
  const bool stageChanged = cpu_.redrawn();
  if (stageChanged) upload(width, height);
  const std::uint64_t overlay = overlay_.drawSignature();
  const double now = runtime_.clock().unscaledTime();
  if (inputSeen_) {
    inputSeen_ = false;
    inputAt_ = now;
  }
  // The overlay follows the hand at the full rate; on its own (a pulsing hint, a clock) it
  // moves at a calmer one.
  const bool overlayDue = now - inputAt_ < kHandSeconds || now - shownAt_ >= 1.0 / kCalmRate;
  showing_ = showNext_ || stageChanged || (overlay != overlayShown_ && overlayDue) ||
             width != shownWidth_ || height != shownHeight_ || now - shownAt_ >= kSlowTickSeconds;
  overlay_.setDrawn(showing_);
  if (!showing_) return;
  showNext_ = false;
  overlayShown_ = overlay;
  shownWidth_ = width;
  shownHeight_ = height;
  shownAt_ = now;
  // The picture's rows are top first; the copy turns them the window's way up.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void WindowSoftwareStage::upload(int width, int height) {
  cpu_.writeRgba(rgba_);
  if (!texture_) {
    glGenTextures(1, &texture_);
    glGenFramebuffers(1, &framebuffer_);
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  if (width != textureWidth_ || height != textureHeight_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      logWarning("The software stage's frame buffer is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    textureWidth_ = width;
    textureHeight_ = height;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace orbitone
