/*
 * Adds the app's own save chooser to DesktopSharing and draws the two windows that sharing needs:
 * the chooser's form and the prompt with its choices. The constructor wraps the sharing object's
 * saveWays, and from then on the chooser and this class meet in one shared OwnSaveQuestion. draw
 * runs each frame, shows whichever question or prompt is pending, and hands the answer back
 * through submit, cancel or answer.
 */
#include "window/WindowSharing.h"

#include <imgui.h>

#include <cstdio>

#include "platform/storage/FileSystem.h"
#include "recording/DesktopSharing.h"

namespace orbitone {

WindowSharing::WindowSharing(DesktopSharing* sharing)
    : sharing_(sharing), asking_(std::make_shared<OwnSaveQuestion>()) {
  // Without a sharing object nothing is installed, and draw returns at once.
  if (!sharing_) return;
  // The earlier function is copied out before saveWays is replaced; reading the member inside the
  // lambda would make it call itself. The lambda holds the shared question rather than this
  // object, so it does not depend on the window's lifetime.
  auto desktopWays = sharing_->saveWays;
  std::shared_ptr<OwnSaveQuestion> asking = asking_;
  sharing_->saveWays = [desktopWays, asking] {
    std::vector<std::unique_ptr<SaveChooser>> ways =
        desktopWays ? desktopWays() : std::vector<std::unique_ptr<SaveChooser>>{};
    ways.push_back(std::make_unique<OwnSaveChooser>(asking));
    return ways;
  };
}

void WindowSharing::draw() {
  if (!sharing_) return;
  drawChooser();
  drawPrompt();
}

void WindowSharing::drawChooser() {
  OwnSaveQuestion& a = *asking_;
  if (!a.asking()) {
    // Cleared while nothing is asked, so the next question fills the fields afresh instead of
    // showing the last edits.
    editing_ = false;
    return;
  }
  if (!editing_) {
    // A new question: the fields start with its suggestion.
    editing_ = true;
    // Longer suggestions are cut to fit: 1023 bytes for the folder and 255 for the name, each with
    // its closing zero.
    std::snprintf(folder_, sizeof folder_, "%s", a.question().folder.c_str());
    std::snprintf(name_, sizeof name_, "%s", a.question().suggestedName.c_str());
  }
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Appearing,
                          ImVec2(0.5f, 0.5f));
  // Grows with a refusal's line, so the buttons stay in view.
  if (ImGui::Begin(a.question().title.c_str(), nullptr,
                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                       ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::TextUnformatted("Folder");
    ImGui::SetNextItemWidth(480.0f);
    bool enter =
        ImGui::InputText("##folder", folder_, sizeof folder_, ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::TextUnformatted("File name");
    ImGui::SetNextItemWidth(480.0f);
    // Enter in either field counts as Save. The |= evaluates its right side regardless, so the
    // name field is drawn even in the frame where Enter was pressed in the folder field.
    enter |= ImGui::InputText("##name", name_, sizeof name_, ImGuiInputTextFlags_EnterReturnsTrue);
    if (!a.problem().empty())
      ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.4f, 1.0f), "%s", a.problem().c_str());
    if (ImGui::Button("Save") || enter) a.submit(folder_, name_);
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) a.cancel();
  }
  ImGui::End();
}

void WindowSharing::drawPrompt() {
  const DesktopSharing::Prompt* prompt = sharing_->prompt();
  if (!prompt) return;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // Top centre, clear of the panels' controls at the bottom.
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, 12.0f), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
  ImGui::SetNextWindowBgAlpha(0.92f);
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration |
                                      ImGuiWindowFlags_AlwaysAutoResize |
                                      ImGuiWindowFlags_NoSavedSettings;
  if (ImGui::Begin("##sharing-prompt", nullptr, kFlags)) {
    ImGui::TextUnformatted(prompt->text.c_str());
    // Answering removes the prompt, so the choice is remembered and acted on after the loop.
    int chosen = -1;
    for (std::size_t i = 0; i < prompt->choices.size(); ++i) {
      if (i > 0) ImGui::SameLine();
      // The index serves as the id, so two choices with the same caption remain separate buttons.
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::Button(prompt->choices[i].c_str())) chosen = static_cast<int>(i);
      ImGui::PopID();
    }
    // The window is closed before answering, and this branch returns so that End is not called
    // twice for one Begin.
    ImGui::End();
    if (chosen >= 0) sharing_->answer(static_cast<std::size_t>(chosen));
    return;
  }
  ImGui::End();
}

}  // namespace orbitone
