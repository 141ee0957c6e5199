#pragma once
// The window's side of share and save: the questions and messages DesktopSharing asks
// ("Replace it?", "Open the folder"), and the app's own save chooser, the last way of asking
// where to save when neither the portal nor zenity is there.
#include <memory>
#include <string>

#include "platform/dialogs/OwnSaveChooser.h"

namespace orbitone {

class DesktopSharing;

class WindowSharing {
 public:
  // Adds the app's own chooser after the desktop's ways of `sharing`.
  explicit WindowSharing(DesktopSharing* sharing);
  void draw();

 private:
  void drawChooser();
  void drawPrompt();

  DesktopSharing* sharing_;
  std::shared_ptr<OwnSaveQuestion> asking_;
  // The fields of the question being asked, as the user edits them.
  bool editing_ = false;
  char folder_[1024] = {};
  char name_[256] = {};
};

}  // namespace orbitone
