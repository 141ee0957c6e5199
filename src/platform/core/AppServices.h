#pragma once
// App-wide services the desktop provides: keeping the display from sleeping and whether the app
// keeps running while it is not in front. The window installs the handler that talks to the
// display; without one (headless, tests) the wish is only remembered. Main thread only.
#include <functional>

namespace orbitone {

class AppServices {
 public:
  static void keepScreenAwake(bool awake);
  static bool screenKeptAwake();
  // Called at once with the current wish, then on every change.
  static void setScreenAwakeHandler(std::function<void(bool)> handler);

  static void setRunInBackground(bool run);
  static bool runInBackground();

  // Back to the defaults (screen may sleep, no handler, runs in background).
  static void reset();
};

}  // namespace orbitone
