#pragma once
// The player in a desktop window: the real clock, the screen's cameras drawn full-window with
// their glow, the sound card, the overlay of the player's widgets, dropped and chosen music.
#include "screen/AppOptions.h"

namespace orbitone {

class Runtime;
struct ScreenParts;

// True when a display server is there to open a window on ($DISPLAY or $WAYLAND_DISPLAY).
bool displayAvailable();

// Told after every frame how long the frame's own work took (the pace-keeping wait left out):
// the frame-time measurement hooks in here. Before each frame it may act on the screen, where a
// control request would (open a tab, press a button).
class WindowProbe {
 public:
  virtual ~WindowProbe() = default;
  virtual void frameStarting(Runtime& runtime, ScreenParts& parts) {
    (void)runtime;
    (void)parts;
  }
  virtual void frameDone(double workMicros) = 0;
};

// Runs until the window is closed, the back key finds nothing open, the app asks to quit, or
// options.quitAfterFrames frames have been shown. Returns the process exit code: 0, or 1 when
// no window could be opened.
int runWindow(const AppOptions& options, WindowProbe* probe = nullptr);

}  // namespace orbitone
