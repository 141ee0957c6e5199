#pragma once
// The import object the player controller makes at start-up: two more file-browser imports
// and the desktop's own file chooser (several audio files at once, or one file). Its dialogs'
// answers are taken by routines running on the controller.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/dialogs/SystemPicker.h"

namespace orbitone {

class Script;

class FilesOpener {
 public:
  // Writes the import object's file-browser settings.
  explicit FilesOpener(Script& script);
  FilesOpener(Script& script, SystemPicker::Ways ways);

  // The file browser for files and folders ("Load Songs and Folders", "Add"); its answer
  // goes to DialogResponse.
  void OpenFolderExplorer();
  // Songs of the chosen files and folders (searched at every depth), then SavePlaylist.
  void DialogResponse(const std::vector<std::string>& paths);
  // The file browser for files and folders ("Load Files and Folders", "Load") after writing
  // its own settings; a chosen folder gives only the songs directly in it.
  void FileSelect();
  // The desktop's chooser for several audio files.
  void PickFiles();
  // The desktop's chooser for one file of any kind; nothing while a pick is in progress.
  void OpenFilesNew();
  // The desktop's chooser for folders: their songs at every depth, then SavePlaylist.
  void PickFolder();

  bool pickInProgress() const { return picker_.busy(); }
  SystemPicker& picker() { return picker_; }

  Script& _mainScript;
  // The single pick's allowed type; empty offers every file.
  std::string musicFileType;

 private:
  Routine answerFolderExplorer();
  Routine answerFileSelect();
  enum class PickKind { Files, OneFile, Folders };
  Routine answerPick(PickKind kind);

  SystemPicker picker_;
};

}  // namespace orbitone
