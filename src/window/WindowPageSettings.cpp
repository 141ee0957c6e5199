// The settings tab: the sound controls (volume, spatial blend, spread, directivity, pitch, orbit
// speed, 3D, the reverb presets), the recording windows, and the app's data and help.
#include <imgui.h>

#include <cstdio>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ReverbFilter.h"
#include "platform/audio/SpatialAudioSettings.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/DataFolders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "player/Script.h"
#include "screen/Screen.h"
#include "screen/ScreenShell.h"
#include "shell/GameManager.h"
#include "spatial/DirectivityLevels.h"
#include "spatial/EnableOrD.h"
#include "spatial/ReverbController.h"
#include "window/WindowPages.h"
#include "window/WindowTheme.h"
#include "window/WindowWidgets.h"
#include "window/WindowWords.h"

namespace orbitone {

namespace {

// A missing label reads as empty text. The view owns nothing, so callers format it at once instead
// of keeping it.
std::string_view labelText(const Label* label) {
  return label ? std::string_view(label->text()) : std::string_view();
}

// Which of the three directivity buttons is on (1..3), read back from the source's settings;
// 0 when they hold some other shape (a script set the numbers itself).
int currentDirectivity(const Script& script) {
  // The script's own settings come first; the component beside the audio player is looked up only
  // when there are none.
  const SpatialAudioSettings* settings = script.Rsource;
  if (!settings && script.audioPlayer)
    settings = script.audioPlayer->object().component<SpatialAudioSettings>();
  if (!settings) return 0;
  for (int level = 1; level <= 3; ++level) {
    const auto shape = mainPlayerDirectivity(level);
    // The numbers are compared exactly, with no tolerance, so a value that is off by the slightest
    // amount matches no level.
    if (shape && shape->sourceAlpha == settings->sourceDirectivityAlpha() &&
        shape->sourceSharpness == settings->sourceDirectivitySharpness() &&
        shape->listenerAlpha == settings->listenerDirectivityAlpha())
      return level;
  }
  return 0;
}

// Draws the sound controls from top to bottom. What is lit or captioned is read from the player's
// parts in each frame, so a change made elsewhere, such as by a script, shows here without any
// syncing.
void drawSound(PageContext& page) {
  ScreenParts& p = page.parts;
  ui::slider(p.widgets.volume, "volume", "Volume", "%.0f %%", 100.0f);
  ui::slider(p.widgets.spatial, "spatial", "Spatial blend", "%.2f", 1.0f,
             "How much of the song moves around you, from 0 to 1:\n0 plays it as recorded, "
             "1 moves all of it");
  ui::slider(p.widgets.spread, "spread", "Spread", "%.0f deg", 1.0f,
             "How wide the moving sound is, in degrees:\n0 is a single point, 360 is all "
             "around you");

  ui::subheading("DIRECTIVITY");
  const ScreenWidgets& w = p.widgets;
  static constexpr const char* kDirectivityCaptions[] = {"Wide", "Focused", "Beam"};
  static constexpr const char* kDirectivityTips[] = {
      "Sound spreads all around", "Sound leans towards you", "Sound aims at you"};
  const int directivity = currentDirectivity(*p.script);
  for (int i = 0; i < 3; ++i) {
    if (i > 0) ImGui::SameLine();
    // Levels count from 1 and the buttons from 0: level 2 lights "Focused", and a result of 0
    // lights none of the three.
    ui::button(w.directivity[static_cast<std::size_t>(i)], kDirectivityCaptions[i],
               kDirectivityTips[i], directivity == i + 1);
  }

  ui::subheading("PITCH AND ORBIT");
  ui::button(w.pitchDown, " - ", "Lower the pitch");
  ImGui::SameLine();
  char pitch[48];
  // A string_view need not end in a null character, so its length goes in as the precision. A text
  // too long for the buffer is cut, not written past its end.
  std::snprintf(pitch, sizeof pitch, "Pitch %.*s",
                static_cast<int>(labelText(p.script->pitchText).size()),
                labelText(p.script->pitchText).data());
  ImGui::AlignTextToFramePadding();
  ui::text(pitch);
  ImGui::SameLine();
  ui::button(w.pitchUp, " + ", "Raise the pitch");
  ImGui::SameLine(0.0f, 3 * theme::kGrid);
  ui::button(w.slower, "<<", "Orbit slower: the song circles you by 0.1 degree less each frame");
  ImGui::SameLine();
  ImGui::AlignTextToFramePadding();
  char orbit[48];
  const std::string_view speedText = labelText(p.orbit ? p.orbit->SpeedText : nullptr);
  std::snprintf(orbit, sizeof orbit, "Orbit %.*s", static_cast<int>(speedText.size()),
                speedText.data());
  ui::text(orbit);
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("How fast the song circles you, in degrees per frame (0 holds it still)");
  ImGui::SameLine();
  ui::button(w.faster, ">>", "Orbit faster: the song circles you by 0.1 degree more each frame");

  // Without the toggle the button reads as off.
  const bool on = p.toggle3d && p.toggle3d->is3dOn();
  ui::button(w.toggle3d, on ? "3D sound: on" : "3D sound: off",
             "On: the song circles you. Off: it fills the room. (Locked on the Place tab)", on);

  ui::subheading("REVERB");
  // With no controller or no filter, Off counts as the current preset, so its button is the one
  // lit.
  const ReverbPreset current =
      p.reverb && p.reverb->filter ? p.reverb->filter->preset() : ReverbPreset::Off;
  const float avail = ImGui::GetContentRegionAvail().x;
  // Three columns with two gaps between them: 316 pixels with a spacing of 8 leave 100 for each
  // cell.
  const float cell = (avail - 2 * ImGui::GetStyle().ItemSpacing.x) / 3.0f;
  int column = 0;
  std::size_t row = 0;
  for (const auto& op : ReverbController::operations()) {
    // Each line starts at columns 0, 3, 6 and so on, where SameLine() is left out.
    if (column++ % 3 != 0) ImGui::SameLine();
    // Buttons are matched to presets by position, so w.reverb must keep the order of operations().
    // A preset beyond the end of the array gets a null button.
    Button* preset = row < w.reverb.size() ? w.reverb[row] : nullptr;
    ++row;
    ui::button(preset, reverbLabel(op.preset), nullptr, op.preset == current, cell);
  }
}

// Working the data folder out builds strings: it is read again each time the page comes into
// view, not on every frame it stays there.
const std::string& dataFolderShown() {
  static std::string folder;
  // Starting at -2 makes the first call read the folder whatever the frame number.
  static int lastFrame = -2;
  const int frame = ImGui::GetFrameCount();
  // A gap of more than one frame means the page was out of view: calls in frames 100 and 101 share
  // one reading, and a return in frame 150 reads again. This relies on lastFrame being updated on
  // every call, also when nothing is read.
  if (frame - lastFrame > 1) folder = DataFolders::persistent();
  lastFrame = frame;
  return folder;
}

void drawAbout(PageContext& page) {
  const ShellParts& shell = page.parts.shell;
  const ShellButtons& b = shell.buttons;
  ui::text("Orbitone");
  ui::textDim("Your music as moving, three-dimensional sound.");
  ImGui::Spacing();
  if (shell.tutorialButton && shell.tutorialButton->ownActive())
    ui::button(shell.tutorialButton->component<Button>(), "Watch the tutorial",
               "Opens the tutorial video in your browser");
  ui::button(b.helpOpen, "Keyboard shortcuts", "?");
  ui::subheading("DATA");
  ui::textDim("Playlists and recordings are kept in");
  ui::textFitted(dataFolderShown(), ImGui::GetContentRegionAvail().x);
  ui::button(b.clearPlaylists, "Delete all playlists...",
             "Asks first; the music files themselves stay");
  ui::button(b.quit, "Quit...", "Asks first; quitting clears the app's temporary media files");
}

}  // namespace

// Draws the row of section buttons and the section below it. Which section shows is held in the
// active flags of the three page objects, which must exist, and not in this function.
void drawSettingsPage(PageContext& page) {
  const ShellParts& shell = page.parts.shell;
  ui::heading("Settings");
  const ShellButtons& b = shell.buttons;
  // The flags are read once, before the buttons, so a click that changes them takes effect in the
  // next frame and the lit button agrees with the section drawn in this one.
  const bool sound = b.soundPage->ownActive();
  const bool recording = b.recordingPage->ownActive();
  const bool about = b.aboutPage->ownActive();
  ui::button(b.showSound, "Sound", nullptr, sound);
  ImGui::SameLine();
  ui::button(b.showRecording, "Recording", nullptr, recording);
  ImGui::SameLine();
  ui::button(b.showAbout, "About", nullptr, about);
  ImGui::Separator();
  // A child window scrolls by itself, so the section buttons above stay in place.
  ImGui::BeginChild("settingsPage");
  // The tests are independent: if several pages were active, their sections would be drawn one
  // below the other.
  if (sound) drawSound(page);
  if (recording) drawRecordingSection(page);
  if (about) drawAbout(page);
  // ImGui needs EndChild() whatever BeginChild() returned.
  ImGui::EndChild();
}

}  // namespace orbitone
