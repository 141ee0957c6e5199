#include "import/ImportDialogSettings.h"

#include "import/AudioFileNames.h"
#include "platform/dialogs/BrowserSettings.h"
#include "platform/dialogs/FileBrowser.h"

namespace orbitone {

namespace {

const std::vector<std::string> kHidden = {".lnk", ".tmp", ".zip", ".rar", ".exe"};

// Every kind the player reads, and song lists. It comes first, so the ".mp3" the dialogs
// prefer picks it: a folder of FLAC files is not shown as empty.
BrowserFilter allAudioFilter() {
  return {"All audio", audioAndPlaylistExtensions()};
}

}  // namespace

void writeFolderImportSettings(BrowserSettings& settings) {
  // ".aac" and ".m4a" stay visible: the player reads them.
  settings.excludeExtensions(kHidden);
  settings.useFilters(true, {allAudioFilter(), {"Music", {"mp3"}}});
  settings.preferFilter(".mp3");
  settings.addShortcut("Phone Storage", "/sdcard/");
  settings.addShortcut("All Drives", "/storage/");
}

void writeImportObjectSettings(BrowserSettings& settings) {
  settings.excludeExtensions(kHidden);
  settings.useFilters(false, {allAudioFilter(), {"Music", {".mp3"}}});
  settings.preferFilter(".mp3");
}

void writeFileSelectSettings(BrowserSettings& settings) {
  settings.excludeExtensions(kHidden);
  settings.useFilters(
      true, {allAudioFilter(),
             {"Music", {"mp3", "ogg", "wav", "aiff", "aif", "mod", "it", "s3m", "xm", "aac"}}});
}

std::vector<std::string> folderExtensionsShown(const FileBrowser& browser) {
  const BrowserFilter& filter = browser.filters()[browser.filterIndex()];
  if (filter.allFiles()) return {};
  for (const std::string& e : audioExtensions())
    if (!filter.admits("x" + e)) return filter.extensions;
  return {};
}

}  // namespace orbitone
