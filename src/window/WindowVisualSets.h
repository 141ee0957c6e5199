#pragma once
// The visual-set choice and the shown set's presets, as the visuals tab draws them, and the
// memory of the choice: the set last shown is kept in the store and shown again at the next
// start. A thin view over the switcher's panels: every button drawn is one of the screen's.
#include "screen/ScreenVisualSets.h"

namespace orbitone {

class KeyValueStore;
class Runtime;

class WindowVisualSets {
 public:
  WindowVisualSets(Runtime& runtime, VisualSetParts& sets, KeyValueStore& store);

  // Shows the set remembered in the store (nothing stored: the switcher's own start).
  void restore();
  // Draws the section inside the current ImGui window.
  void draw();
  // Stores the shown set when it differs from the one stored.
  void remember();

 private:
  Runtime& runtime_;
  VisualSetParts& sets_;
  KeyValueStore& store_;
  // Before the screen's first frame no set is on yet: nothing is stored until the start is read.
  bool restored_ = false;
};

}  // namespace orbitone
