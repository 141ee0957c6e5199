#pragma once
// What the window remembers between runs, in the app's key-value store: its size and position,
// fullscreen, the current tab, whether that tab's panel was out and whether the panels were
// shown at all.
#include <optional>

namespace orbitone {

class KeyValueStore;

struct WindowState {
  int x = 0;
  int y = 0;
  int width = 1280;
  int height = 720;
  bool positioned = false;  // x and y were remembered (otherwise the window is centred)
  bool fullscreen = false;
  int tab = 0;
  bool panelShown = true;
  bool chromeShown = true;

  // The remembered state, kept within the minimum size and a sane maximum; defaults when
  // nothing was stored.
  static WindowState load(const KeyValueStore& store);
  void save(KeyValueStore& store) const;
};

}  // namespace orbitone
