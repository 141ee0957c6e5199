/*
 * Passes chosen and dropped paths to the player's AddSong and groups the saves. A chosen batch is
 * saved inside poll(), while addDropped() only sets a flag that endDrop() turns into one save.
 * Without that closing call, dropped songs are in the list but not saved.
 */
#include "app/WindowMusicImport.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/dialogs/Mp3Files.h"
#include "player/Script.h"

namespace orbitone {

WindowMusicImport::WindowMusicImport(Script& script)
    : script_(script), chooser_(FileChooser::zenityCommand("Add music")) {}

void WindowMusicImport::openChooser() {
  if (chooser_.isOpen()) return;
  if (!chooser_.open()) logWarning(chooser_.failure());
}

void WindowMusicImport::poll() {
  // Only an open chooser is polled, so a settled answer is not added again on the next frame.
  if (!chooser_.isOpen()) return;
  switch (chooser_.poll()) {
    case FileChooser::State::Chosen:
      for (const std::string& path : chooser_.paths()) script_.AddSong(path);
      save();
      break;
    case FileChooser::State::Failed:
      logWarning(chooser_.failure());
      break;
    case FileChooser::State::Cancelled:  // nothing added, nothing saved
    case FileChooser::State::Idle:
    case FileChooser::State::Open:
      break;
  }
}

void WindowMusicImport::addDropped(const std::string& path) {
  const std::vector<std::string> songs = collectMp3Files(path);
  if (songs.empty()) {
    logWarning("Not music: ", path, " is neither an MP3 file nor a folder with MP3 files");
    return;
  }
  for (const std::string& song : songs) script_.AddSong(song);
  // Stays false when nothing was found, so endDrop() can be called every frame without writing the
  // playlist.
  dropAdded_ = true;
}

void WindowMusicImport::endDrop() {
  if (!dropAdded_) return;
  dropAdded_ = false;
  save();
}

void WindowMusicImport::save() {
  try {
    script_.SavePlaylist();
  } catch (const std::exception& e) {
    logError("The playlist could not be saved: ", e.what());
  }
}

}  // namespace orbitone
