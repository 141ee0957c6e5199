/*
 * Lets the user choose files and folders and turns the songs found into named clips. FileSelect
 * opens the browser and starts a routine that waits for the choice, runs the folder search, and
 * then starts one LoadClip for each song. The waits are routines, so frames go on meanwhile. Paths
 * that are missing, refused or unreadable are logged and skipped, and the rest still load.
 */
#include "import/AddMusi.h"

#include <filesystem>

#include "import/FolderImport.h"
#include "import/ImportDialogSettings.h"
#include "platform/audio/ClipLoader.h"
#include "platform/core/Log.h"
#include "platform/dialogs/FileBrowser.h"

namespace orbitone {

AddMusi::AddMusi()
    : supportedFormats{"mp3", "ogg", "wav", "aiff", "aif", "mod", "it", "s3m", "xm"} {}

std::string AddMusi::clipName(const std::string& path) {
  const std::filesystem::path p(path);
  std::string name = p.filename().string();
  const std::string extension = p.extension().string();
  // An empty extension would be found at 0 again and again, and the loop below would never end.
  if (extension.empty()) return name;
  // The extension keeps its dot, so "a.mp3.b.mp3" becomes "a.b".
  for (std::size_t at = name.find(extension); at != std::string::npos; at = name.find(extension))
    name.erase(at, extension.size());
  return name;
}

void AddMusi::FileSelect() {
  FileBrowser& browser = fileBrowserOf(runtime());
  if (browser.isOpen()) return;
  writeFileSelectSettings(browser.settings());
  BrowserRequest request;
  request.target = BrowseFor::FilesAndFolders;
  request.multiple = true;
  request.title = "Load Files and Folders";
  request.confirmText = "Load";
  browser.open(request);
  startRoutine(answerFileSelect());
}

Routine AddMusi::answerFileSelect() {
  FileBrowser& browser = fileBrowserOf(runtime());
  auto closed = [&browser] { return !browser.isOpen(); };
  co_await waitUntil(closed);
  // The answer and the paths are taken before close(), so they do not depend on what closing
  // leaves in the browser.
  const bool success = browser.state() == FileBrowser::State::Chosen;
  std::vector<std::string> paths = browser.chosen();
  browser.close();
  logInfo(success ? "True" : "False");
  if (!success) co_return;

  auto search = std::make_shared<FolderImport>();
  ScanRules rules;
  rules.recursive = false;
  search->start(std::move(paths), rules);
  auto finished = [search] { return search->finished(); };
  co_await waitUntil(finished);
  for (const std::string& path : search->result().missing)
    logWarning("Not loaded: ", path, " does not exist");
  for (const ScanRefusal& refusal : search->result().refused)
    logWarning("Not loaded: ", refusal.text(refusal.path));
  for (const std::string& warning : search->result().warnings) logWarning(warning);
  // The clips load side by side, so they can arrive in another order than the songs were found.
  for (const std::string& path : search->result().songs) startRoutine(LoadClip(path));
}

Routine AddMusi::LoadClip(std::string path) {
  std::shared_ptr<ClipLoadRequest> request = ClipLoader::load("file://" + path);
  auto done = [request] { return request->done(); };
  co_await waitUntil(done);
  // A request can end without a clip and without an error text; that counts as a failure too.
  if (!request->error().empty() || !request->clip()) {
    logWarning(request->error().empty() ? "cannot read " + path : request->error());
    co_return;
  }
  ClipRef clip = request->clip();
  // Named before it is stored and announced, so a listener sees the final name.
  clip->setName(clipName(path));
  clips.push_back(clip);
  if (onClip) onClip(clip, path);
}

}  // namespace orbitone
