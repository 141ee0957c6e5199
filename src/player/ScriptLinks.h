#pragma once
// What the screen connects the main player to when it assembles: pieces of folders that build
// on the player and so cannot be named by it. Each is optional; without one its step does
// nothing.
#include <functional>
#include <memory>
#include <string>

namespace orbitone {

class DesktopSharing;
class FilesOpener;
class ImportActivity;
class PickMusicFilesNew;
class Script;

struct ScriptLinks {
  // Calls tabnew's ChangeTab; set once tab navigation exists. Recordings start on the
  // spectrum tab, or on the current one while this is empty.
  std::function<void(const std::string& tab)> changeTab;
  // Hands a song's file to the queue player, which adds it at the end.
  std::function<void(const std::string& path)> addToQueue;
  // The desktop's share sheet and file exporter.
  DesktopSharing* sharing = nullptr;
  // The import folder's opener, made when the player sets up, and its file picker.
  std::function<std::shared_ptr<FilesOpener>(Script&)> makeFilesOpener;
  std::function<void(PickMusicFilesNew&)> pickFile;
  // The folder search the window shows while it runs (one for the screen).
  std::shared_ptr<ImportActivity> imports;
};

}  // namespace orbitone
