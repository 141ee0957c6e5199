/*
 * Holds the quit request as one process-wide flag that stays set until resetQuit.
 */
#include "platform/core/AppLifecycle.h"

namespace orbitone {

namespace {
bool gQuitRequested = false;
}

void AppLifecycle::requestQuit() {
  gQuitRequested = true;
}
bool AppLifecycle::quitRequested() {
  return gQuitRequested;
}
void AppLifecycle::resetQuit() {
  gQuitRequested = false;
}

}  // namespace orbitone
