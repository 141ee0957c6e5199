/*
 * Runs scanChosenPaths on a worker thread and words its progress for display. The worker alone
 * fills result_, and done_ tells the frame loop when it may be read.
 */
#include "import/FolderImport.h"

#include "player/Script.h"

namespace orbitone {

namespace {

// Inserts from the right so earlier positions stay valid: 1234567 becomes 1234,567, then
// 1,234,567.
std::string grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
    digits.insert(static_cast<std::size_t>(i), ",");
  return digits;
}

}  // namespace

FolderImport::~FolderImport() {
  // Set before the join so the scan stops early; the worker uses this object's members until it
  // ends.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

void FolderImport::start(std::vector<std::string> paths, ScanRules rules) {
  // The thread stays joinable after finishing, so each object runs one search.
  if (worker_.joinable()) return;
  worker_ = std::thread([this, paths = std::move(paths), rules] {
    result_ = scanChosenPaths(paths, rules, &progress_, &cancel_);
    // Release pairs with the acquire in finished(), making result_ visible to the reader.
    done_.store(true, std::memory_order_release);
  });
}

std::string FolderImport::progressText() const {
  const std::size_t folders = progress_.folders.load(std::memory_order_relaxed);
  const std::size_t files = progress_.files.load(std::memory_order_relaxed);
  const std::size_t found = progress_.found.load(std::memory_order_relaxed);
  return "Searching folders: " + grouped(files) + " files in " + grouped(folders) +
         (folders == 1 ? " folder, " : " folders, ") + grouped(found) +
         (found == 1 ? " song" : " songs");
}

std::shared_ptr<FolderImport> runningSearch(const Script& script) {
  return script.links.imports ? script.links.imports->current() : nullptr;
}

}  // namespace orbitone
