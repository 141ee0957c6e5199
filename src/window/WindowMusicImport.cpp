/*
 * Brings music into the player from the desktop's choosers, from drops and from path lists, and
 * draws the import windows. Choosers go through the script's files opener, while dropped and
 * handed-over paths meet in open(), which starts one search routine on the script. The only state
 * kept here is the pending drop; the browser and the running search are looked up afresh on each
 * call.
 */
#include "window/WindowMusicImport.h"

#include <imgui.h>

#include "import/FilesOpener.h"
#include "import/FolderImport.h"
#include "import/ImportSearch.h"
#include "platform/dialogs/FileBrowser.h"
#include "platform/dialogs/FileBrowserView.h"
#include "player/Script.h"

namespace orbitone {

WindowMusicImport::WindowMusicImport(Script& script) : script_(script) {}

void WindowMusicImport::pickFiles() {
  if (script_._filesOpener) script_._filesOpener->PickFiles();
}

void WindowMusicImport::pickFolder() {
  if (script_._filesOpener) script_._filesOpener->PickFolder();
}

bool WindowMusicImport::chooserOpen() const {
  return fileBrowserOf(script_.runtime()).isOpen() ||
         (script_._filesOpener && script_._filesOpener->pickInProgress()) ||
         runningSearch(script_) != nullptr;
}

bool WindowMusicImport::browserOpen() const {
  return fileBrowserOf(script_.runtime()).isOpen();
}

void WindowMusicImport::drawEntryPoints() {
  if (ImGui::Button("System picker...")) pickFiles();
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("Choose audio files in the desktop's own file chooser");
  ImGui::SameLine();
  if (ImGui::Button("Add folder...")) pickFolder();
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip(
        "Choose folders in the desktop's own file chooser; every song inside is added");
}

void WindowMusicImport::drawDialogs() {
  drawFileBrowser(fileBrowserOf(script_.runtime()));
  // The shared pointer keeps the search alive until this frame's drawing is done with it.
  const std::shared_ptr<FolderImport> search = runningSearch(script_);
  if (!search) return;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // The pivot (0.5, 1) pins the window's bottom centre, so it grows upwards: on a 1280 by 720
  // display that point stays at (640, 624).
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y - 96.0f), ImGuiCond_Always,
                          ImVec2(0.5f, 1.0f));
  ImGui::SetNextWindowBgAlpha(0.85f);
  if (ImGui::Begin("##import-progress", nullptr,
                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove)) {
    ImGui::TextUnformatted(search->progressText().c_str());
    ImGui::SameLine();
    if (search->cancelRequested())
      ImGui::TextDisabled("cancelling...");
    else if (ImGui::Button("Cancel"))
      search->cancel();
  }
  // ImGui needs End() even when Begin() returned false, so it stays outside the if.
  ImGui::End();
}

void WindowMusicImport::addDropped(const std::string& path) {
  dropped_.push_back(path);
}

void WindowMusicImport::endDrop() {
  if (dropped_.empty()) return;
  open(std::move(dropped_), {});
  // A moved-from vector has unspecified contents, so it is emptied before the next drop collects
  // into it.
  dropped_.clear();
}

void WindowMusicImport::open(std::vector<std::string> paths, std::function<void()> then) {
  ImportSteps steps;
  // What is handed over may hold anything; what is not music is said so.
  steps.reportSkipped = true;
  steps.then = std::move(then);
  script_.startRoutine(searchAndAdd(script_, std::move(paths), steps));
}

}  // namespace orbitone
