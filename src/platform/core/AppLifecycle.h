#pragma once
// Asking the app to quit. The request takes effect after the current frame (or control
// request), so a step that deletes files and then asks to quit finishes its work first.
// Main thread only.
namespace orbitone {

class AppLifecycle {
 public:
  static void requestQuit();
  static bool quitRequested();
  // For tests and for an app that starts a second run in one process.
  static void resetQuit();
};

}  // namespace orbitone
