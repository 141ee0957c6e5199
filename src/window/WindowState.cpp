/*
 * Carries the window's remembered state to the key-value store and back under one set of "window."
 * keys, clamping each number on the way in and keeping the flags as 0 or 1.
 */
#include "window/WindowState.h"

#include <algorithm>

#include "window/WindowTheme.h"
#include "platform/storage/KeyValueStore.h"

namespace orbitone {

namespace {
constexpr int kMaxSide = 16384;
}  // namespace

WindowState WindowState::load(const KeyValueStore& store) {
  WindowState s;
  s.width = std::clamp(store.get("window.width", s.width), theme::kMinWindowWidth, kMaxSide);
  s.height = std::clamp(store.get("window.height", s.height), theme::kMinWindowHeight, kMaxSide);
  // Only both coordinates together count as a remembered position, since 0 is also a valid place
  // on the screen.
  s.positioned = store.has("window.x") && store.has("window.y");
  s.x = std::clamp(store.get("window.x", 0), -kMaxSide, kMaxSide);
  s.y = std::clamp(store.get("window.y", 0), -kMaxSide, kMaxSide);
  s.fullscreen = store.get("window.fullscreen", 0) != 0;
  // Tabs run from 0 to 3, so a stored 7 comes back as 3.
  s.tab = std::clamp(store.get("window.tab", 0), 0, 3);
  s.panelShown = store.get("window.panel", 1) != 0;
  s.chromeShown = store.get("window.chrome", 1) != 0;
  return s;
}

void WindowState::save(KeyValueStore& store) const {
  store.set("window.width", width);
  store.set("window.height", height);
  store.set("window.x", x);
  store.set("window.y", y);
  store.set("window.fullscreen", fullscreen ? 1 : 0);
  store.set("window.tab", tab);
  store.set("window.panel", panelShown ? 1 : 0);
  store.set("window.chrome", chromeShown ? 1 : 0);
}

}  // namespace orbitone
