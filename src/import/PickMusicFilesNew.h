#pragma once
// The add-music import: the in-app file browser for files and folders; every audio file
// chosen, and every one below a chosen folder, goes to the player controller, and the
// playlist is saved once at the end.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace orbitone {

class Script;

class PickMusicFilesNew : public Component {
 public:
  PickMusicFilesNew();

  // Starts showFileDialog and returns at once.
  void pickFile();
  Routine showFileDialog();

  const char* typeName() const override { return "PickMusicFilesNew"; }

  Script* mainScript = nullptr;
  // Kept as configured; the audio kinds taken are those of AudioFileNames.
  std::vector<std::string> supportedFormats;

 protected:
  void onSetUp() override;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    // Opens the app's own file browser (no desktop chooser); the answer comes over frames.
    s.addOperation("showFileDialog", [this] { startRoutine(showFileDialog()); });
    s.watchField("mainScript", mainScript).watchField("supportedFormats", supportedFormats);
  }
};

}  // namespace orbitone
