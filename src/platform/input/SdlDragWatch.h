#pragma once
// Shows the window when files are dragged over it. SDL tells only of the drop; on X11 the
// drag's own messages reach the window as system events, which this reads (SDL still answers
// the source and delivers the drop as it always does). Elsewhere (Wayland, no X11 in this SDL)
// it stays inactive and the window goes on without a drop target.
#include <SDL.h>

#include "platform/input/DragHover.h"
#include "platform/input/XdndMessages.h"

namespace orbitone {

class SdlDragWatch {
 public:
  explicit SdlDragWatch(SDL_Window* window);
  ~SdlDragWatch();
  SdlDragWatch(const SdlDragWatch&) = delete;
  SdlDragWatch& operator=(const SdlDragWatch&) = delete;

  // The window's system reports drags before the drop.
  bool active() const { return active_; }
  // Every event of the window: drag messages, drops and pointer motion.
  void feed(const SDL_Event& event);
  const DragHover& hover() const { return hover_; }

 private:
  bool active_ = false;
  unsigned long window_ = 0;
  XdndAtoms atoms_;
  DragHover hover_;
};

}  // namespace orbitone
