/*
 * Looks up the X11 drag atoms once, then turns SDL events into changes of a DragHover: decoded
 * client messages, drops and pointer motion. Drops and motion are applied even while active_ is
 * false, since only the system-event branch tests it.
 */
#include "platform/input/SdlDragWatch.h"

#include <SDL_syswm.h>

namespace orbitone {

SdlDragWatch::SdlDragWatch(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads this version to learn which struct layout the caller was built with, so it must be
  // set before the query.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  window_ = info.info.x11.window;
  atoms_.enter = XInternAtom(display, "XdndEnter", False);
  atoms_.position = XInternAtom(display, "XdndPosition", False);
  atoms_.leave = XInternAtom(display, "XdndLeave", False);
  atoms_.drop = XInternAtom(display, "XdndDrop", False);
  atoms_.uriList = XInternAtom(display, "text/uri-list", False);
  // SDL2 leaves system events off by default, so without this no client message would reach feed.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  active_ = true;
#else
  (void)window;
#endif
}

SdlDragWatch::~SdlDragWatch() {
  if (active_) SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
}

void SdlDragWatch::feed(const SDL_Event& event) {
  switch (event.type) {
#if defined(SDL_VIDEO_DRIVER_X11)
    case SDL_SYSWMEVENT: {
      const SDL_SysWMmsg* msg = event.syswm.msg;
      if (!active_ || !msg || msg->subsystem != SDL_SYSWM_X11) return;
      const XEvent& x = msg->msg.x11.event;
      if (x.type != ClientMessage || x.xclient.window != window_) return;
      applyXdnd(decodeXdnd(x.xclient.message_type, x.xclient.format, x.xclient.data.l, atoms_),
                hover_);
      return;
    }
#endif
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
      hover_.dropped();
      return;
    case SDL_MOUSEMOTION:
      hover_.pointerMoved();
      return;
    default:
      return;
  }
}

}  // namespace orbitone
