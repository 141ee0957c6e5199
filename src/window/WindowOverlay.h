#pragma once
// Dear ImGui over the window: its context, the SDL2 and OpenGL3 backends, the font, and the
// drawing of each frame's overlay after the cameras (the runtime's Present phase), before the
// window shows the frame.
#include <SDL.h>

#include <cstdint>

#include "platform/core/Runtime.h"
#include "window/WindowFonts.h"

namespace orbitone {

class GraphicsContext;

class WindowOverlay {
 public:
  WindowOverlay(GraphicsContext& context, Runtime& runtime);
  ~WindowOverlay();
  WindowOverlay(const WindowOverlay&) = delete;
  WindowOverlay& operator=(const WindowOverlay&) = delete;

  // Hands an event to ImGui.
  void processEvent(const SDL_Event& event);
  // True while the pointer is over the overlay (or dragging one of its widgets): the scene
  // must not take that pointer as its own.
  bool wantsPointer() const;

  // The display's scale (HiDPI): fonts and the theme are rebuilt for it before the next frame.
  void setScale(float scale) { scale_ = scale; }
  float scale() const { return scale_; }
  WindowFonts& fonts() { return fonts_; }

  // Starts a frame of the overlay; the widgets are laid out between beginFrame and endFrame,
  // whose draw lists are shown at the next Present phase.
  void beginFrame();
  void endFrame();
  // What this frame's draw lists would show, to tell a frame that changes nothing.
  std::uint64_t drawSignature() const;
  // A window that shows only frames that changed leaves the overlay undrawn on the others.
  void setDrawn(bool drawn) { drawn_ = drawn; }

 private:
  Runtime& runtime_;
  FrameHook drawHook_;
  bool frameReady_ = false;
  bool drawn_ = true;
  float scale_ = 1.0f;
  float builtScale_ = 1.0f;
  WindowFonts fonts_;
};

}  // namespace orbitone
