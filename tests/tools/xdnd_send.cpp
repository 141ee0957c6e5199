// Sends one drag-and-drop client message to a window, as a file manager's drag would:
//   xdnd_send WINDOW enter|position|leave|drop [X Y]
// WINDOW is the X window id (decimal or 0x hex). The source named in the message is the root
// window, which outlives the tool: the target answers the source, and an answer to a window
// that has gone would be an X error in the target. The enter offers "text/uri-list".
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s WINDOW enter|position|leave|drop [X Y]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "xdnd_send: cannot open the display\n");
    return 1;
  }
  const Window target = std::strtoul(argv[1], nullptr, 0);
  const std::string what = argv[2];
  const Window source = DefaultRootWindow(display);
  XClientMessageEvent m{};
  m.type = ClientMessage;
  m.display = display;
  m.window = target;
  m.format = 32;
  m.data.l[0] = static_cast<long>(source);
  if (what == "enter") {
    m.message_type = XInternAtom(display, "XdndEnter", False);
    m.data.l[1] = 5L << 24;
    m.data.l[2] = static_cast<long>(XInternAtom(display, "text/uri-list", False));
  } else if (what == "position") {
    m.message_type = XInternAtom(display, "XdndPosition", False);
    const long x = argc > 3 ? std::atol(argv[3]) : 0;
    const long y = argc > 4 ? std::atol(argv[4]) : 0;
    m.data.l[2] = (x << 16) | (y & 0xffff);
    m.data.l[3] = CurrentTime;
    m.data.l[4] = static_cast<long>(XInternAtom(display, "XdndActionCopy", False));
  } else if (what == "leave") {
    m.message_type = XInternAtom(display, "XdndLeave", False);
  } else if (what == "drop") {
    m.message_type = XInternAtom(display, "XdndDrop", False);
    m.data.l[2] = CurrentTime;
  } else {
    std::fprintf(stderr, "xdnd_send: unknown message %s\n", what.c_str());
    return 2;
  }
  XEvent e{};
  e.xclient = m;
  const Status sent = XSendEvent(display, target, False, NoEventMask, &e);
  XSync(display, False);
  XCloseDisplay(display);
  return sent ? 0 : 1;
}
