/*
 * Fills the shared BrowserSettings in three variants, one for each kind of import. Each variant
 * hides the same extensions and offers a "Music" filter followed by the common "Audio files"
 * filter; they differ in the all-files flag, the preferred filter and the shortcuts. Call the
 * wanted one before opening the dialog, because the next call writes to the same object.
 */
#include "import/ImportDialogSettings.h"

#include "import/AudioFileNames.h"
#include "platform/dialogs/BrowserSettings.h"

namespace orbitone {

namespace {

const std::vector<std::string> kHidden = {".lnk", ".tmp", ".zip", ".rar", ".exe"};

// Takes its list from audioExtensions() at each call, so no second list needs keeping in step
// here.
BrowserFilter audioFilesFilter() {
  return {"Audio files", audioExtensions()};
}

}  // namespace

void writeFolderImportSettings() {
  BrowserSettings& settings = BrowserSettings::shared();
  // ".aac" and ".m4a" stay visible: the player reads them.
  settings.excludeExtensions(kHidden);
  settings.useFilters(true, {{"Music", {"mp3"}}, audioFilesFilter()});
  settings.preferFilter(".mp3");
  settings.addShortcut("Phone Storage", "/sdcard/");
  settings.addShortcut("All Drives", "/storage/");
}

void writeImportObjectSettings() {
  BrowserSettings& settings = BrowserSettings::shared();
  settings.excludeExtensions(kHidden);
  settings.useFilters(false, {{"Music", {".mp3"}}, audioFilesFilter()});
  settings.preferFilter(".mp3");
}

void writeFileSelectSettings() {
  BrowserSettings& settings = BrowserSettings::shared();
  settings.excludeExtensions(kHidden);
  settings.useFilters(
      true, {{"Music", {"mp3", "ogg", "wav", "aiff", "aif", "mod", "it", "s3m", "xm", "aac"}},
             audioFilesFilter()});
}

}  // namespace orbitone
