#include "window/WindowDisplay.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace orbitone {

namespace {

constexpr int kAttempts = 4;
constexpr Uint32 kAttemptPauseMs = 500;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

DisplaySession displaySessionFromEnvironment() {
  DisplaySession session;
  session.userDriver = environment("SDL_VIDEODRIVER");
  session.sessionType = environment("XDG_SESSION_TYPE");
  session.x11 = !environment("DISPLAY").empty();
  session.wayland = !environment("WAYLAND_DISPLAY").empty();
  return session;
}

std::vector<std::string> videoDriversFor(const DisplaySession& session) {
  if (!session.userDriver.empty()) return {session.userDriver};
  std::vector<std::string> drivers;
  const bool waylandFirst = session.sessionType == "wayland";
  if (waylandFirst && session.wayland) drivers.push_back("wayland");
  if (session.x11) drivers.push_back("x11");
  if (!waylandFirst && session.wayland) drivers.push_back("wayland");
  return drivers;
}

std::string startWindowDisplay() {
  const std::vector<std::string> drivers = videoDriversFor(displaySessionFromEnvironment());
  if (drivers.empty()) return "no display is named ($DISPLAY and $WAYLAND_DISPLAY are unset)";
  // A Wayland desktop finds the window's desktop entry (its name and icon) by the window's app
  // id, which must be the entry's id; X11 matches the entry's StartupWMClass instead.
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.orbitone.Orbitone", 0);
  std::string why;
  // A display server that has just started, or is busy with many clients, may refuse a first
  // connection that a second moment later takes.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt > 0) SDL_Delay(kAttemptPauseMs);
    why.clear();
    for (const std::string& driver : drivers) {
      // SDL_VIDEODRIVER set by the user outranks a hint of normal priority, so only our own
      // choice is ever overridden here.
      SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        logInfo("Display: ", SDL_GetCurrentVideoDriver());
        return "";
      }
      why += (why.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
    }
  }
  return why;
}

void stopWindowDisplay() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Last SDL user gone: let SDL release what it keeps process-wide (its bus connection).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace orbitone
