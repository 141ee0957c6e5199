/*
 * Runs the import dialog as a routine: it opens the app's file browser, waits over frames until
 * that is closed, then starts searchAndAdd as a second routine with the chosen paths. The state,
 * the paths and the folder extensions are all taken from the browser before close() is called on
 * it.
 */
#include "import/PickMusicFilesNew.h"

#include "import/ImportDialogSettings.h"
#include "import/ImportSearch.h"
#include "platform/dialogs/FileBrowser.h"

namespace orbitone {

PickMusicFilesNew::PickMusicFilesNew() : supportedFormats{"mp3"} {}

void PickMusicFilesNew::onSetUp() {
  writeFolderImportSettings(fileBrowserOf(runtime()).settings());
}

void PickMusicFilesNew::pickFile() {
  startRoutine(showFileDialog());
}

Routine PickMusicFilesNew::showFileDialog() {
  FileBrowser& browser = fileBrowserOf(runtime());
  // One dialog at a time: a second click while it is open changes nothing.
  if (browser.isOpen() || !mainScript) co_return;
  BrowserRequest request;
  request.target = BrowseFor::FilesAndFolders;
  request.multiple = true;
  request.title = "Load Music Files and Folders";
  request.confirmText = "Load";
  browser.open(request);
  // Captures the browser by reference and is asked again while the routine waits, so the browser
  // must outlive the wait.
  auto closed = [&browser] { return !browser.isOpen(); };
  co_await waitUntil(closed);
  const bool success = browser.state() == FileBrowser::State::Chosen;
  std::vector<std::string> paths = browser.chosen();
  ImportSteps steps;
  steps.rules.folderExtensions = folderExtensionsShown(browser);
  browser.close();
  if (!success) co_return;  // cancelled: nothing added, nothing saved
  startRoutine(searchAndAdd(*mainScript, std::move(paths), steps));
}

}  // namespace orbitone
