/*
 * Draws the player's overlay: one ImGui window for the song, progress, transport and list, and a
 * second strip along the bottom edge for a message. The buttons are looked up by path once, in the
 * constructor, while labels, sliders and the song list are read from Script on each frame. draw()
 * runs from top to bottom, handing the transport, the list and the clear question to their own
 * methods, and draws the notice after the panel has ended. Clicks go to the screen's widgets, so
 * the panel itself holds no player state.
 */
#include "app/WindowPlayerPanel.h"

#include <imgui.h>

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/WidgetPresenter.h"
#include "player/Script.h"

namespace orbitone {

namespace {

// Sizes in pixels. The margin is used three times down the window: above the panel, between panel
// and message strip, and below the strip.
constexpr float kMargin = 12.0f;
constexpr float kPanelWidth = 400.0f;
constexpr float kNoticeHeight = 44.0f;

// Gives null both when the path finds nothing and when the object there has no Button.
Button* findButton(Runtime& runtime, const char* path) {
  SceneObject* object = runtime.find(path);
  return object ? object->component<Button>() : nullptr;
}

bool shown(const SceneObject* object) {
  return object && object->activeInTree();
}

}  // namespace

// The raw pointers are kept for the panel's whole life and not looked up again, so the screen must
// be built before the panel and its buttons must outlive it.
WindowPlayerPanel::WindowPlayerPanel(Runtime& runtime, Script& script)
    : script_(script),
      play_(findButton(runtime, "/Canvas/Player/Play")),
      next_(findButton(runtime, "/Canvas/Player/Next")),
      previous_(findButton(runtime, "/Canvas/Player/Previous")),
      repeat_(findButton(runtime, "/Canvas/Player/Repeat")),
      add_(findButton(runtime, "/Canvas/Playlist/Add")),
      delete_(findButton(runtime, "/Canvas/Playlist/Delete")),
      clear_(findButton(runtime, "/Canvas/Playlist/Clear")) {}

void WindowPlayerPanel::draw(bool choosing, const std::string* notice, LogLevel noticeLevel) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // The message line has its strip below the panel whether or not a message shows, so a
  // message never covers the panel; the panel stays inside the window as it is resized.
  const float maxHeight = display.y - 3 * kMargin - kNoticeHeight;
  // In a window 720 high, maxHeight is 720 - 36 - 44 = 640: the panel spans 12 to 652 and the
  // message strip 664 to 708. Position and size apply on first use only, so the user's own placing
  // is kept after that.
  ImGui::SetNextWindowPos(ImVec2(kMargin, kMargin), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(kPanelWidth, maxHeight), ImGuiCond_FirstUseEver);
  // Applied on each frame, unlike the two calls above, so a panel that is too large shrinks when
  // the window does.
  ImGui::SetNextWindowSizeConstraints(ImVec2(280.0f, 240.0f),
                                      ImVec2(display.x - 2 * kMargin, maxHeight));
  ImGui::SetNextWindowBgAlpha(0.72f);
  if (ImGui::Begin("Orbitone", nullptr, ImGuiWindowFlags_NoCollapse)) {
    Script& s = script_;
    ImGui::TextDisabled("Now playing");
    presentLabel(s.CurrentSongText);
    // The load text and bar take room only while the load object is active.
    if (shown(s.loadObject)) {
      presentLabel(s.loadText);
      presentProgressBar(s.DownloadProgress);
    }

    presentSlider(s.ProgressSlider, "progress");
    presentLabel(s.currentTime);
    // Points into the label's text and is used at once; a missing label gives an empty string,
    // which has no width.
    const char* total = s.totalTime ? s.totalTime->text().c_str() : "";
    ImGui::SameLine(ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(total).x);
    ImGui::TextUnformatted(total);

    drawTransport();
    ImGui::Separator();
    drawSongList();

    presentButton(add_);
    // An empty function is skipped, as calling it would throw.
    if (importButtons) {
      ImGui::SameLine();
      importButtons();
    }
    presentButton(delete_);
    ImGui::SameLine();
    drawClearWithConfirmation();
    if (choosing) {
      ImGui::SameLine();
      ImGui::TextDisabled("importing...");
    }
    ImGui::TextDisabled("Drop audio files or folders on the window to add them.");
  }
  // End pairs with Begin even when Begin returned false for a panel that is clipped. The notice is
  // drawn only after it, as a window of its own.
  ImGui::End();
  if (notice) drawNotice(*notice, noticeLevel);
}

// Uses a plain ImGui button instead of presentButton, because the first click must only open the
// question. The screen's own button is clicked from the popup's "Clear the list" and nowhere else
// here.
void WindowPlayerPanel::drawClearWithConfirmation() {
  if (!clear_) return;
  // Clearing empties the list and saves it, so it asks first.
  constexpr const char* kQuestion = "Clear the song list?";
  // Copies the state of the screen's button, since the plain ImGui button knows nothing of it.
  ImGui::BeginDisabled(!clear_->interactable() || !clear_->isLive());
  // The question's text is also the popup's ID, so OpenPopup and BeginPopupModal must get the same
  // string at the same ID level, or the popup would not open.
  if (ImGui::Button("Clear")) ImGui::OpenPopup(kQuestion);
  ImGui::EndDisabled();
  // EndPopup belongs inside this branch: it may be called only when BeginPopupModal returned true.
  if (ImGui::BeginPopupModal(
          kQuestion, nullptr,
          ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::TextUnformatted("Every song leaves the list, also after a restart.");
    ImGui::TextDisabled("The music files themselves stay where they are.");
    if (ImGui::Button("Clear the list")) {
      clear_->click();
      ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Keep it")) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }
}

// One row: previous, play, next and repeat. The play button is drawn with the player's own image,
// so its picture follows the player's state.
void WindowPlayerPanel::drawTransport() {
  Script& s = script_;
  presentButton(previous_);
  ImGui::SameLine();
  presentImageButton(play_, s.PlayButton);
  ImGui::SameLine();
  presentButton(next_);
  ImGui::SameLine();
  // The mode is what the screen's indicators show; the button's own caption says what it does.
  const char* mode = shown(s.repeatOne) ? "Repeat: one" : shown(s.repeatAll) ? "Repeat: all" : "";
  // The indicator for one song is tested first and wins if both are active; with neither, the mode
  // text is empty.
  presentButton(repeat_, mode);
}

// Draws one row per song object in a scrolling child, which takes the height left over by the
// buttons and hints below it.
void WindowPlayerPanel::drawSongList() {
  Script& s = script_;
  ImGui::TextDisabled("Songs");
  // Keeps 2.6 rows for what follows the list. With 300 left and rows of 25, the list gets 300 - 65
  // = 235; with 100 left that would be 35, so the minimum of 60 is used.
  const float listHeight =
      ImGui::GetContentRegionAvail().y - 2.6f * ImGui::GetFrameHeightWithSpacing();
  ImGui::BeginChild("songs", ImVec2(0.0f, listHeight > 60.0f ? listHeight : 60.0f), true);
  // By index and re-checked each turn: a click may change the list (a future handler clearing
  // it), and the loop must not run over a vector that moved.
  for (std::size_t i = 0; i < s._songsList.size(); ++i) {
    SceneObject* entry = s._songsList[i];
    // An entry may be null or already destroyed while it is still in the vector; it is passed
    // over, and the index of the others stays right for the test below.
    if (!entry || entry->isDestroyed()) continue;
    presentListEntry(entry->component<Button>(), static_cast<int>(i) == s._currentIndex);
  }
  // Tested after the loop, so a list emptied by a click shows the hint in the same frame.
  if (s._songsList.empty()) ImGui::TextDisabled("No songs yet: add music to start.");
  ImGui::EndChild();
}

// Placed anew on each frame along the bottom edge. It takes no input and no focus, so clicks pass
// through it and typing elsewhere is not interrupted.
void WindowPlayerPanel::drawNotice(const std::string& notice, LogLevel level) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(kMargin, display.y - kMargin - kNoticeHeight));
  ImGui::SetNextWindowSize(ImVec2(display.x - 2 * kMargin, kNoticeHeight));
  ImGui::SetNextWindowBgAlpha(0.85f);
  constexpr ImGuiWindowFlags kFlags =
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
      ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoInputs;
  if (ImGui::Begin("##notice", nullptr, kFlags)) {
    // Errors are red; every other level gets the same yellow.
    const ImVec4 colour = level == LogLevel::Error ? ImVec4(1.0f, 0.45f, 0.4f, 1.0f)
                                                   : ImVec4(1.0f, 0.82f, 0.35f, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    // The message goes through "%s" so that a percent sign in it, as in a file name, is printed
    // and not read as a format.
    ImGui::TextWrapped("%s", notice.c_str());
    ImGui::PopStyleColor();
  }
  ImGui::End();
}

}  // namespace orbitone
