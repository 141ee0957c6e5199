#pragma once
// The app's own save dialog, the last way of asking where to save: the window draws the
// question (a folder and a file name, filled in with the suggestion) and hands the user's
// answer to submit() or cancel(). The chooser the save dialog holds and the window share one
// OwnSaveQuestion.
#include <memory>
#include <string>

#include "platform/dialogs/SaveChooser.h"

namespace orbitone {

class OwnSaveQuestion {
 public:
  bool asking() const { return asking_; }
  const SaveQuestion& question() const { return question_; }
  // Why the last answer was not taken, readable by a user; empty when none was refused.
  const std::string& problem() const { return problem_; }

  // The user's answer: taken when `folder` is an existing folder given from the root and
  // `name` a plain file name; otherwise refused with problem() saying why.
  bool submit(const std::string& folder, const std::string& name);
  void cancel();

 private:
  friend class OwnSaveChooser;
  bool asking_ = false;
  SaveQuestion question_;
  std::string problem_;
  AskState answer_ = AskState::Idle;
  std::string path_;
};

class OwnSaveChooser : public SaveChooser {
 public:
  explicit OwnSaveChooser(std::shared_ptr<OwnSaveQuestion> question);
  // Refused (Failed) while the window is already asking for another save.
  bool open(const SaveQuestion& question) override;
  AskState poll() override;
  std::string name() const override { return "the app's own save dialog"; }

 private:
  std::shared_ptr<OwnSaveQuestion> shared_;
};

}  // namespace orbitone
