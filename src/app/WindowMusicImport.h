#pragma once
// How music reaches the window's player: paths chosen in the desktop's file chooser, and files
// and folders dropped on the window (or named on the command line). Every MP3 found goes to
// the player's AddSong, and each batch ends with one SavePlaylist, as an import does.
#include <memory>
#include <string>

#include "platform/dialogs/FileChooser.h"

namespace orbitone {

class Script;

class WindowMusicImport {
 public:
  explicit WindowMusicImport(Script& script);

  // The "Add music" action: opens the chooser unless it is open already. A chooser that cannot
  // start is reported in the log (and so in the window).
  void openChooser();
  bool chooserOpen() const { return chooser_.isOpen(); }
  // Once per frame: takes the chooser's answer when it has one.
  void poll();

  // A dropped file or folder: its MP3 files join the list; anything else is reported. The
  // playlist is saved once, at endDrop(), for however many paths a drop holds.
  void addDropped(const std::string& path);
  void endDrop();

 private:
  // SavePlaylist, with a failure to write reported instead of ending the frame loop.
  void save();

  Script& script_;
  FileChooser chooser_;
  bool dropAdded_ = false;
};

}  // namespace orbitone
