/*
 * Draws the visual-set section by looking at which of the screen's panels are active and offering
 * the buttons that go with them. restore() has to come first, because remember() stores nothing
 * until it has run. draw() and stepPreset() share the chosen preset numbers, so the highlighted
 * preset follows both the buttons and the stepping.
 */
#include "window/WindowVisualSets.h"

#include <imgui.h>

#include <string_view>

#include "analysis/AudioPeer.h"
#include "analysis/AudioPeerTan.h"
#include "platform/core/Runtime.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/WidgetPresenter.h"
#include "screen/Screen.h"
#include "window/WindowWidgets.h"
#include "window/WindowWords.h"

namespace orbitone {

namespace {

// Keeps a row of buttons on one line while the next fits, and wraps it otherwise, so a narrow
// panel never cuts a button off.
void sameLineIfRoom(std::string_view caption) {
  const ImGuiStyle& style = ImGui::GetStyle();
  // The same width ui::button gives a caption when none is asked for: the text plus the padding on
  // both sides.
  const float width = ImGui::CalcTextSize(caption.data(), caption.data() + caption.size()).x +
                      2 * style.FramePadding.x;
  // Measured from the item drawn last, so call this straight after the previous button. If that
  // ends at 200, with spacing 8 and a new button 100 wide, the row needs 308 and wraps in a panel
  // ending at 300.
  const float right = ImGui::GetItemRectMax().x + style.ItemSpacing.x + width;
  if (right <= ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x) ImGui::SameLine();
}

struct SetEntry {
  VisualSet set;
  const char* hint;
};

// The order here is only the order of drawing; the arrays are indexed by the enum's value through
// at().
constexpr SetEntry kSets[] = {
    {VisualSet::KochLines, "Koch figures that bend with the bands, trails racing round them"},
    {VisualSet::KochBox, "A cube of Koch squares tumbling with the beat"},
    {VisualSet::Circles,
     "A ring of tangent circles lit by 64 bands; arrow keys push the inner circle"},
    {VisualSet::Rays, "A burst of rays, one per band, round a swelling core"},
    {VisualSet::Nothing, "No visuals"},
};

// Indexes presets_, which has five entries, as well as the screen's button and panel arrays, so a
// new set needs room in each.
std::size_t at(VisualSet set) {
  return static_cast<std::size_t>(set);
}

}  // namespace

void followSongLoudness(ScreenParts& parts, bool follow) {
  if (parts.audioPeer) parts.audioPeer->followSongLoudness = follow;
  if (parts.audioPeerTan) parts.audioPeerTan->followSongLoudness = follow;
}

// Only references are kept, sets_ being a part of parts, so all three arguments must outlive this
// object.
WindowVisualSets::WindowVisualSets(Runtime& runtime, ScreenParts& parts, KeyValueStore& store)
    : runtime_(runtime), parts_(parts), sets_(parts.visualSets), store_(store) {}

void WindowVisualSets::restore() {
  restoreVisualSet(sets_, store_);
  followSongLoudness(parts_, store_.get(kFollowSongLoudnessStoreKey, 0) != 0);
  restored_ = true;
}

void WindowVisualSets::remember() {
  if (restored_) rememberVisualSet(sets_, store_);
}

void WindowVisualSets::stepPreset(int step) {
  const VisualSet set = shownVisualSet(sets_);
  const int count = presetCount(set);
  // Also keeps the remainder below from dividing by zero.
  if (count <= 0) return;
  int& preset = presets_[at(set)];
  // Presets count from 1, so the sum is done from 0 and shifted back. The second remainder is
  // needed because C++ gives a negative one for a negative number: with 4 presets, stepping -1
  // from 1 gives -1, then 3, then preset 4.
  const int next = ((preset - 1 + step) % count + count) % count + 1;
  // The number moves only when the preset was really applied, so the highlight doesn't run ahead
  // of the picture.
  if (applyVisualPreset(sets_, set, next)) preset = next;
}

void WindowVisualSets::draw() {
  const VisualSetButtons& b = sets_.buttons;
  SceneObject* control = b.control;
  if (!control || !control->activeInTree()) {
    // Forgotten while the controls are hidden, so that the choice is opened again the next time
    // they show.
    choiceOpened_ = false;
    presentButton(b.show, "Show visual sets");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Choose the visuals and their presets");
    return;
  }
  SceneObject* choice = b.choice;
  // Clicked at most once per showing: the flag is set below even if no click was needed, otherwise
  // a choice the user closed would reopen on the next draw.
  if (choice && !choice->activeInTree() && !choiceOpened_ && b.showSets) b.showSets->click();
  choiceOpened_ = true;
  const VisualSet shown = shownVisualSet(sets_);
  if (choice && choice->activeInTree()) {
    bool first = true;
    for (const SetEntry& entry : kSets) {
      Button* button = b.sets[at(entry.set)];
      if (!first && button) sameLineIfRoom(buttonCaption(*button));
      first = false;
      // Compared with the set read before the loop, so a click in the middle of the row can't
      // change the highlight until the next draw, and the push and pop below stay paired.
      const bool current = entry.set == shown;
      if (current) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.13f, 0.45f, 0.6f, 1.0f));
      presentButton(button);
      if (current) ImGui::PopStyleColor();
      if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", entry.hint);
    }
  } else {
    presentButton(b.showSets, "Choose a visual set");
  }

  for (const SetEntry& entry : kSets) {
    SceneObject* panel = b.presetPanels[at(entry.set)];
    if (!panel || !panel->activeInTree()) continue;
    ImGui::TextDisabled("Presets ([ and ] step through them)");
    int& chosen = presets_[at(entry.set)];
    // The child's place gives the preset's number, child 0 being preset 1. A child without a
    // Button is still drawn, disabled, so the numbers after it don't shift.
    for (std::size_t i = 0; i < panel->childCount(); ++i) {
      Button* button = panel->child(i)->component<Button>();
      const int number = static_cast<int>(i) + 1;
      const std::string_view caption = visualPresetLabel(entry.set, number);
      if (i > 0 && button) sameLineIfRoom(caption);
      if (ui::button(button, caption, nullptr, chosen == number)) chosen = number;
    }
  }
  presentButton(b.hide, "Hide visual sets");

  // The box shows the first analyser's setting, while a change is written to both.
  bool follow = parts_.audioPeer && parts_.audioPeer->followSongLoudness;
  if (ImGui::Checkbox("Follow each song's loudness", &follow)) {
    followSongLoudness(parts_, follow);
    store_.set(kFollowSongLoudnessStoreKey, follow ? 1 : 0);
  }
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip(
        "%s",
        "Measure every song on its own, so a quiet song after a loud one still lights "
        "the visuals. Off: the loudest sound heard since the start sets the scale.");
  // Comes after all the buttons, and on every draw with the controls on, so the set is stored
  // whichever way it was changed.
  remember();
}

}  // namespace orbitone
