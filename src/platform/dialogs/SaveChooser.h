#pragma once
// Asking the user where to save a copy of a file. Three ways, tried in this order by a
// SaveDialog: the desktop portal's file chooser in save mode, zenity's save dialog, and a
// chooser of the app's own (the window's in-app browser).
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/DesktopAsk.h"
#include "platform/dialogs/ProgramAsk.h"

namespace orbitone {

class PortalRequest;

struct SaveQuestion {
  std::string title;
  // The name offered for the copy, and the folder the chooser starts in (empty: its own).
  std::string suggestedName;
  std::string folder;
};

class SaveChooser : public DesktopAsk {
 public:
  using Question = SaveQuestion;

  // Starts asking. False when it could not start (state Unavailable or Failed).
  virtual bool open(const SaveQuestion& question) = 0;
  // True when this chooser itself asks before a chosen file that exists is replaced.
  virtual bool confirmsReplacing() const { return false; }
  // The chosen path (Answered only).
  const std::string& path() const { return path_; }

 protected:
  std::string path_;
};

// The portal's FileChooser.SaveFile over the session bus (or the bus at `busAddress`).
class PortalSaveChooser : public SaveChooser {
 public:
  explicit PortalSaveChooser(std::string busAddress = {});
  ~PortalSaveChooser() override;
  bool open(const SaveQuestion& question) override;
  AskState poll() override;
  std::string name() const override { return "the desktop's save dialog"; }
  // The portal's dialogs confirm replacing an existing file themselves.
  bool confirmsReplacing() const override { return true; }

 private:
  std::string busAddress_;
  std::unique_ptr<PortalRequest> request_;
};

// A helper program that prints the chosen path and exits 0, or exits 1 for a cancel: zenity's
// save dialog, or a stand-in that answers the same way.
class ProgramSaveChooser : public ProgramAsk<SaveChooser> {
 public:
  // zenity's save dialog for the question.
  static std::vector<std::string> zenityCommand(const SaveQuestion& question);
  // `command` empty: zenityCommand(question) at open().
  explicit ProgramSaveChooser(std::vector<std::string> command = {});
  bool open(const SaveQuestion& question) override;
  AskState poll() override;
  std::string name() const override { return "zenity"; }

 private:
  std::vector<std::string> command_;
};

using SaveDialog = FirstAvailable<SaveChooser>;

}  // namespace orbitone
