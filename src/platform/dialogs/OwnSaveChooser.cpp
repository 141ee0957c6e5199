/*
 * Passes a save question to the window and its answer back through one shared OwnSaveQuestion.
 * open() fills it in, submit() or cancel() records the answer and ends the asking, and the next
 * poll() of the chooser collects it.
 */
#include "platform/dialogs/OwnSaveChooser.h"

#include "platform/storage/FileSystem.h"

namespace orbitone {

bool OwnSaveQuestion::submit(const std::string& folder, const std::string& name) {
  if (!asking_) return false;
  if (folder.empty() || folder.front() != '/' || !fs::isFolder(folder)) {
    // A refusal leaves asking_ set, so the user can correct the entry and submit again.
    problem_ = folder.empty() ? "Give the folder to save in." : "There is no folder " + folder;
    return false;
  }
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    problem_ = "Give a file name without '/'.";
    return false;
  }
  problem_.clear();
  // The root folder already ends in a slash: "/" and "a.mp3" give "/a.mp3", not "//a.mp3".
  path_ = folder + (folder.back() == '/' ? "" : "/") + name;
  answer_ = AskState::Answered;
  asking_ = false;
  return true;
}

void OwnSaveQuestion::cancel() {
  if (!asking_) return;
  answer_ = AskState::Cancelled;
  asking_ = false;
}

OwnSaveChooser::OwnSaveChooser(std::shared_ptr<OwnSaveQuestion> question)
    : shared_(std::move(question)) {}

bool OwnSaveChooser::open(const SaveQuestion& question) {
  if (state_ == AskState::Open) return false;
  if (shared_->asking_) {
    state_ = AskState::Failed;
    failure_ = "another save is being asked for";
    return false;
  }
  *shared_ = OwnSaveQuestion{};
  shared_->asking_ = true;
  shared_->question_ = question;
  path_.clear();
  failure_.clear();
  state_ = AskState::Open;
  return true;
}

AskState OwnSaveChooser::poll() {
  // Idle in the shared question means that the user has not answered yet.
  if (state_ != AskState::Open || shared_->answer_ == AskState::Idle) return state_;
  state_ = shared_->answer_;
  path_ = shared_->path_;
  shared_->answer_ = AskState::Idle;
  return state_;
}

}  // namespace orbitone
