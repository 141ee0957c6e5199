#pragma once
// The visual-set choice and the shown set's presets, as the visuals tab draws them, and the
// memory of the choice: the set last shown is kept in the store and shown again at the next
// start. A thin view over the switcher's panels: every button drawn is one of the screen's.
// It also holds the stored "Follow each song's loudness" setting of the analysers.
#include <array>

#include "screen/ScreenVisualSets.h"

namespace orbitone {

class KeyValueStore;
class Runtime;
struct ScreenParts;

// The window remembers whether the analysers follow each song's loudness (off: the highest
// values never fall, the screen's own rule).
constexpr const char* kFollowSongLoudnessStoreKey = "followSongLoudness";
// Turns following each song's loudness on or off for both analysers of the screen.
void followSongLoudness(ScreenParts& parts, bool follow);

class WindowVisualSets {
 public:
  WindowVisualSets(Runtime& runtime, ScreenParts& parts, KeyValueStore& store);

  // Shows the set remembered in the store (nothing stored: the switcher's own start), and
  // gives the analysers the loudness setting stored.
  void restore();
  // Draws the section inside the current ImGui window.
  void draw();
  // Stores the shown set when it differs from the one stored.
  void remember();
  // The shown set's next (`step` 1) or previous (-1) preset, round its presets.
  void stepPreset(int step);

 private:
  Runtime& runtime_;
  ScreenParts& parts_;
  VisualSetParts& sets_;
  KeyValueStore& store_;
  // Before the screen's first frame no set is on yet: nothing is stored until the start is read.
  bool restored_ = false;
  // The preset each set shows, as chosen here (the sets' own starts until then).
  std::array<int, 5> presets_{2, 1, 1, 1, 0};  // by VisualSet
  // The choice of sets is opened once each time the controls are shown: one toggle stands for
  // the controls, the choice and the presets together.
  bool choiceOpened_ = false;
};

}  // namespace orbitone
