#pragma once
// One search of chosen files and folders, run on a thread of its own so the frame loop keeps
// drawing; the frame loop polls it, shows its progress and may cancel it. The import currently
// searching is known app-wide (ImportActivity) so the window can show it with a cancel button.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "import/FolderScan.h"

namespace orbitone {

class Script;

class FolderImport {
 public:
  FolderImport() = default;
  // Cancels and waits for a search still going.
  ~FolderImport();
  FolderImport(const FolderImport&) = delete;
  FolderImport& operator=(const FolderImport&) = delete;

  void start(std::vector<std::string> paths, ScanRules rules = {});
  // True once the search has ended (finished or cancelled); the result is then ready.
  bool finished() const { return done_.load(std::memory_order_acquire); }
  void cancel() { cancel_.store(true); }
  bool cancelRequested() const { return cancel_.load(); }
  // "Searching folders: 1,204 files in 88 folders, 310 songs"
  std::string progressText() const;
  const ScanProgress& progress() const { return progress_; }
  // Valid once finished().
  ScanResult& result() { return result_; }

 private:
  std::thread worker_;
  ScanProgress progress_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  ScanResult result_;
};

// The search the window shows, if any: one for the screen, which hands it to the player
// (`Script::links.imports`). Main thread only.
class ImportActivity {
 public:
  std::shared_ptr<FolderImport> current() const { return shown_.lock(); }
  void show(std::shared_ptr<FolderImport> import) { shown_ = import; }
  void hide(const std::shared_ptr<FolderImport>& import) {
    if (shown_.lock() == import) shown_.reset();
  }

 private:
  std::weak_ptr<FolderImport> shown_;
};

// The search running for `script`'s screen, or null (none, or a player without a screen).
std::shared_ptr<FolderImport> runningSearch(const Script& script);

}  // namespace orbitone
