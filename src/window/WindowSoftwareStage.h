#pragma once
// The stage for a window whose GL driver draws on the CPU (llvmpipe and its kin, as in virtual
// machines, remote desktops and laptops without drivers): such a driver's shaders cost many
// times what the app's own CPU renderer costs for the same picture, so the stage is drawn by the
// CPU renderer and copied into the window, and only the overlay goes through GL. A frame is
// shown only when the stage or the overlay changed, the window was exposed or resized, or a
// second has passed; a hidden or minimised window shows none. Changes of the overlay alone
// (a pulsing hint, a ticking clock) are shown at a calm rate unless the user is at work.
#include <cstdint>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/CpuRenderer.h"

namespace orbitone {

class GraphicsContext;
class RenderTarget;
class WindowOverlay;

class WindowSoftwareStage {
 public:
  // Whether `context`'s driver draws on the CPU ("llvmpipe", "softpipe", "swrast" in its name);
  // ORBITONE_SOFTWARE_STAGE=1 or 0 decides instead.
  static bool wanted(const GraphicsContext& context);

  // `target` gives the stage's centre shift, as it does to the GL renderer.
  WindowSoftwareStage(GraphicsContext& context, Runtime& runtime, WindowOverlay& overlay,
                      const RenderTarget& target);
  ~WindowSoftwareStage();
  WindowSoftwareStage(const WindowSoftwareStage&) = delete;
  WindowSoftwareStage& operator=(const WindowSoftwareStage&) = delete;

  // The next frame is shown whatever changed (the window was uncovered or shown again).
  void showNext() { showNext_ = true; }
  // An event from the user: the overlay is shown at the full rate for a while.
  void noteInput() { inputSeen_ = true; }
  std::int64_t framesShown() const { return framesShown_; }

 private:
  void draw();
  void upload(int width, int height);

  GraphicsContext& context_;
  Runtime& runtime_;
  WindowOverlay& overlay_;
  const RenderTarget& target_;
  CpuRenderer cpu_;
  std::vector<std::uint8_t> rgba_;
  unsigned texture_ = 0;
  unsigned framebuffer_ = 0;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  int shownWidth_ = 0;
  int shownHeight_ = 0;
  std::uint64_t overlayShown_ = 0;
  double shownAt_ = -1.0;
  bool showNext_ = true;
  bool inputSeen_ = false;
  double inputAt_ = -1e9;
  bool showing_ = false;
  std::int64_t framesShown_ = 0;
  FrameHook drawHook_;
  FrameHook presentHook_;
};

}  // namespace orbitone
