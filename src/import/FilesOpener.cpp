/*
 * Lets the user choose songs through the app's file browser or the desktop's picker, and turns
 * each answer into an import. The opening methods show a dialog and start a routine on
 * _mainScript; that routine waits for the dialog to end, reads the answer and starts searchAndAdd.
 * The browser is reached through the script's runtime, while picker_ belongs to this object. Each
 * opener checks that its dialog is free before opening it, so one dialog gets one answering
 * routine.
 */
#include "import/FilesOpener.h"

#include "import/AudioFileNames.h"
#include "import/ImportDialogSettings.h"
#include "import/ImportSearch.h"
#include "platform/core/Log.h"
#include "platform/dialogs/FileBrowser.h"
#include "player/Script.h"

namespace orbitone {

namespace {

BrowserRequest filesAndFolders(const char* title, const char* confirm) {
  BrowserRequest request;
  request.target = BrowseFor::FilesAndFolders;
  request.multiple = true;
  request.title = title;
  request.confirmText = confirm;
  return request;
}

}  // namespace

FilesOpener::FilesOpener(Script& script) : FilesOpener(script, SystemPicker::Ways{}) {}

FilesOpener::FilesOpener(Script& script, SystemPicker::Ways ways)
    : _mainScript(script), picker_(&fileBrowserOf(script.runtime()), std::move(ways)) {
  // These settings are app-wide, so they hold only until another import writes its own.
  writeImportObjectSettings(fileBrowserOf(script.runtime()).settings());
}

void FilesOpener::OpenFolderExplorer() {
  FileBrowser& browser = fileBrowserOf(_mainScript.runtime());
  // A second routine waiting on the same dialog would import the same choice twice.
  if (browser.isOpen()) return;
  browser.open(filesAndFolders("Load Songs and Folders", "Add"));
  _mainScript.startRoutine(answerFolderExplorer());
}

Routine FilesOpener::answerFolderExplorer() {
  FileBrowser& browser = fileBrowserOf(_mainScript.runtime());
  auto closed = [&browser] { return !browser.isOpen(); };
  co_await waitUntil(closed);
  // The outcome, the paths and the filter are all read before close(), as folderExtensionsShown
  // needs the browser as the user left it.
  const bool success = browser.state() == FileBrowser::State::Chosen;
  std::vector<std::string> paths = browser.chosen();
  ImportSteps steps;
  steps.rules.folderExtensions = folderExtensionsShown(browser);
  browser.close();
  if (success) _mainScript.startRoutine(searchAndAdd(_mainScript, std::move(paths), steps));
}

void FilesOpener::DialogResponse(const std::vector<std::string>& paths) {
  // Default steps search folders at every depth with no browser filter, and save the playlist
  // afterwards.
  _mainScript.startRoutine(searchAndAdd(_mainScript, paths, {}));
}

void FilesOpener::FileSelect() {
  FileBrowser& browser = fileBrowserOf(_mainScript.runtime());
  if (browser.isOpen()) return;
  // Written only after the check above, so a dialog already on screen keeps the settings it was
  // opened with.
  writeFileSelectSettings(browser.settings());
  browser.open(filesAndFolders("Load Files and Folders", "Load"));
  _mainScript.startRoutine(answerFileSelect());
}

Routine FilesOpener::answerFileSelect() {
  FileBrowser& browser = fileBrowserOf(_mainScript.runtime());
  auto closed = [&browser] { return !browser.isOpen(); };
  co_await waitUntil(closed);
  const bool success = browser.state() == FileBrowser::State::Chosen;
  std::vector<std::string> paths = browser.chosen();
  ImportSteps steps;
  steps.rules.folderExtensions = folderExtensionsShown(browser);
  browser.close();
  logInfo(success ? "True" : "False");
  if (!success) co_return;
  // Subfolders of a chosen folder are not entered, and searchAndAdd leaves the playlist unsaved.
  steps.rules.recursive = false;
  steps.save = false;
  _mainScript.startRoutine(searchAndAdd(_mainScript, std::move(paths), steps));
}

void FilesOpener::PickFiles() {
  // A pick already open keeps the user's attention; this one opens nothing more.
  const bool opens = !picker_.busy();
  if (opens) {
    PickerRequest request;
    request.multiple = true;
    request.title = "Add music";
    request.acceptLabel = "Add";
    request.mediaTypes = {"audio/*"};
    request.filters = {{"All audio", audioAndPlaylistExtensions()}, {"All files", {}}};
    picker_.open(request);
  }
  // The desktop grants reading whatever the user picks, so the answer is the same either way.
  logInfo("Permission result: ", "Granted");
  // Uses the value taken before open(), so a routine starts only when this call opened the pick.
  if (opens) _mainScript.startRoutine(answerPick(PickKind::Files));
}

void FilesOpener::OpenFilesNew() {
  if (picker_.busy()) return;
  PickerRequest request;
  request.title = "Add a song";
  request.acceptLabel = "Add";
  if (!musicFileType.empty()) request.mediaTypes = {musicFileType};
  picker_.open(request);
  _mainScript.startRoutine(answerPick(PickKind::OneFile));
}

void FilesOpener::PickFolder() {
  if (picker_.busy()) return;
  PickerRequest request;
  request.multiple = true;
  request.folders = true;
  request.title = "Add music folders";
  request.acceptLabel = "Add";
  picker_.open(request);
  _mainScript.startRoutine(answerPick(PickKind::Folders));
}

// The routine keeps using this object while it waits, so the FilesOpener must outlive it.
// Cancelling a single pick ends it without a log line.
Routine FilesOpener::answerPick(PickKind kind) {
  const bool multiple = kind != PickKind::OneFile;
  auto answered = [this] { return picker_.poll() != SystemPicker::State::Open; };
  co_await waitUntil(answered);
  switch (picker_.state()) {
    case SystemPicker::State::Chosen:
      break;
    case SystemPicker::State::Failed:
      logWarning(picker_.failure());
      co_return;
    default:
      if (multiple) logInfo("Operation cancelled");
      co_return;
  }
  // A pick can be Chosen and still carry a failure text; that is logged and the paths that did
  // arrive are imported.
  if (!picker_.failure().empty()) logWarning("Not added: ", picker_.failure());
  std::vector<std::string> paths = picker_.paths();
  if (!multiple && !paths.empty()) logInfo("Picked file: ", paths.front());
  ImportSteps steps;
  // The single pick takes a file of any kind: it is the user's explicit choice, and a file
  // the player cannot read says so when played.
  steps.reportSkipped = multiple;
  // For example, a non-empty "notes.txt" becomes a song through OpenFilesNew, but through
  // PickFiles it lands in the skipped list, which is then reported.
  steps.rules.anyChosenFile = !multiple;
  _mainScript.startRoutine(searchAndAdd(_mainScript, std::move(paths), steps));
}

}  // namespace orbitone
