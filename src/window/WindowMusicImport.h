#pragma once
// How music reaches the window's player besides the add-music button (which opens the in-app
// file browser through the controller): the desktop's own chooser for files or folders, and
// files and folders dropped on the window (or named on the command line). Every import
// searches off the frame loop, hands the songs to AddSong and saves the playlist once. This
// also draws the in-app file browser and the search's progress with its cancel button.
#include <functional>
#include <string>
#include <vector>

namespace orbitone {

class Script;

class WindowMusicImport {
 public:
  explicit WindowMusicImport(Script& script);

  // The desktop's chooser (portal, zenity, kdialog, else the in-app browser).
  void pickFiles();
  void pickFolder();
  // A browser, a chooser or a search is in progress.
  bool chooserOpen() const;
  // Once per frame, inside the overlay's frame: the browser and the search's progress.
  void drawDialogs();
  // The import buttons beside "Add music".
  void drawEntryPoints();
  // True while the in-app browser has the keyboard (Escape closes it, not the app).
  bool browserOpen() const;

  // A dropped file or folder. The paths of one drop are searched together at endDrop(), so
  // the playlist is saved once for however many paths a drop holds.
  void addDropped(const std::string& path);
  void endDrop();
  // Paths handed over together (the command line, a second start): searched as a drop is,
  // then `then` runs with the songs in the list.
  void open(std::vector<std::string> paths, std::function<void()> then);

 private:
  Script& script_;
  std::vector<std::string> dropped_;
};

}  // namespace orbitone
