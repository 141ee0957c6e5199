/*
 * Draws two ImGui windows: a save dialog asking for a folder and a file name, and a bar with a
 * question and its answer buttons. The constructor adds the dialog to the ways of saving that
 * DesktopSharing offers. Opening it fills a shared Asking; draw() shows that on each frame and
 * stores the user's answer in it, and poll() collects the answer. draw() has to run inside an
 * ImGui frame, between NewFrame and Render.
 */
#include "app/WindowSharing.h"

#include <imgui.h>

#include <cstring>

#include "platform/storage/FileSystem.h"
#include "recording/DesktopSharing.h"

namespace orbitone {

// What the window's chooser is asking; shared between the window and the chooser object the
// save dialog holds.
struct WindowSharing::Asking {
  bool open = false;
  SaveQuestion question;
  char folder[1024] = {};
  char name[256] = {};
  std::string problem;
  // Idle while there is nothing to collect: drawChooser sets it, and poll() puts it back.
  AskState answer = AskState::Idle;
  std::string path;
};

namespace {

class WindowSaveChooser : public SaveChooser {
 public:
  explicit WindowSaveChooser(std::shared_ptr<WindowSharing::Asking> asking)
      : asking_(std::move(asking)) {}
  bool open(const SaveQuestion& question) override {
    // Choosers from one WindowSharing share one Asking, so a second question is turned down here
    // instead of overwriting the one on screen.
    if (asking_->open) {
      state_ = AskState::Failed;
      failure_ = "another save is being asked for";
      return false;
    }
    WindowSharing::Asking& a = *asking_;
    // Drops the last question's problem, path and uncollected answer, and zeroes both buffers, so
    // the copies below, of at most size - 1 bytes, end in a zero. A longer folder is cut at 1023
    // bytes, a longer name at 255.
    a = WindowSharing::Asking{};
    a.open = true;
    a.question = question;
    std::strncpy(a.folder, question.folder.c_str(), sizeof a.folder - 1);
    std::strncpy(a.name, question.suggestedName.c_str(), sizeof a.name - 1);
    state_ = AskState::Open;
    return true;
  }
  AskState poll() override {
    if (state_ != AskState::Open || asking_->answer == AskState::Idle) return state_;
    state_ = asking_->answer;
    path_ = asking_->path;
    // The shared answer is taken once; state_ keeps it for later polls.
    asking_->answer = AskState::Idle;
    return state_;
  }
  std::string name() const override { return "the app's own save dialog"; }

 private:
  std::shared_ptr<WindowSharing::Asking> asking_;
};

}  // namespace

WindowSharing::WindowSharing(DesktopSharing* sharing)
    : sharing_(sharing), asking_(std::make_shared<Asking>()) {
  if (!sharing_) return;
  // The new function captures this copy and the shared Asking, not `this`, so it neither calls
  // itself nor needs the WindowSharing to be alive.
  auto desktopWays = sharing_->saveWays;
  std::shared_ptr<Asking> asking = asking_;
  sharing_->saveWays = [desktopWays, asking] {
    std::vector<std::unique_ptr<SaveChooser>> ways =
        desktopWays ? desktopWays() : std::vector<std::unique_ptr<SaveChooser>>{};
    ways.push_back(std::make_unique<WindowSaveChooser>(asking));
    return ways;
  };
}

void WindowSharing::draw() {
  if (!sharing_) return;
  drawChooser();
  drawPrompt();
}

void WindowSharing::drawChooser() {
  Asking& a = *asking_;
  if (!a.open) return;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Appearing,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(520.0f, 0.0f), ImGuiCond_Appearing);
  if (ImGui::Begin(a.question.title.c_str(), nullptr,
                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::TextUnformatted("Folder");
    ImGui::InputText("##folder", a.folder, sizeof a.folder);
    ImGui::TextUnformatted("File name");
    ImGui::InputText("##name", a.name, sizeof a.name);
    if (!a.problem.empty())
      ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.4f, 1.0f), "%s", a.problem.c_str());
    if (ImGui::Button("Save")) {
      const std::string folder = a.folder;
      const std::string name = a.name;
      // The empty test has to come first, since front() needs a character. A relative folder is
      // refused with the same message as a missing one.
      if (folder.empty() || folder.front() != '/' || !fs::isFolder(folder)) {
        a.problem = "There is no folder " + (folder.empty() ? std::string("given") : folder);
      } else if (name.empty() || name.find('/') != std::string::npos) {
        a.problem = "Give a file name without '/'";
      } else {
        // "/home/me" and "a.mp4" give "/home/me/a.mp4"; the folder "/" gets no second slash.
        a.path = folder + (folder.back() == '/' ? "" : "/") + name;
        a.answer = AskState::Answered;
        a.open = false;
      }
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) {
      a.answer = AskState::Cancelled;
      a.open = false;
    }
  }
  // ImGui wants End() after every Begin(), even one that returned false.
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
      // The index as ID keeps two choices with the same label apart.
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::Button(prompt->choices[i].c_str())) chosen = static_cast<int>(i);
      ImGui::PopID();
    }
    ImGui::End();
    if (chosen >= 0) sharing_->answer(static_cast<std::size_t>(chosen));
    return;
  }
  ImGui::End();
}

}  // namespace orbitone
