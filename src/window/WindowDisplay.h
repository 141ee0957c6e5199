#pragma once
// Which display system the window opens on. Left to itself, SDL falls through its list of
// video drivers when the first cannot connect (a display server still starting, or too busy
// to answer), and may end on one that shows nothing at all: the player would then play with no
// window anywhere. The driver is chosen from the session instead, and a start that cannot reach
// it ends with the reason.
#include <string>
#include <vector>

namespace orbitone {

struct DisplaySession {
  std::string userDriver;   // SDL_VIDEODRIVER as the user set it: always honoured
  std::string sessionType;  // XDG_SESSION_TYPE
  bool x11 = false;         // DISPLAY is set
  bool wayland = false;     // WAYLAND_DISPLAY is set
};

DisplaySession displaySessionFromEnvironment();

// The drivers to try, in order: the user's choice alone; else Wayland first in a Wayland
// session, X11 first otherwise, each only where its display is named.
std::vector<std::string> videoDriversFor(const DisplaySession& session);

// Starts SDL's video on the first of those drivers that connects, and keeps it started until
// `stopWindowDisplay`. Returns "" or why none could (every driver tried, with its error).
std::string startWindowDisplay();
void stopWindowDisplay();

}  // namespace orbitone
