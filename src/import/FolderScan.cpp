/*
 * Sorts chosen paths into songs, skipped files and missing paths, descending into folders as it
 * meets them. scanChosenPaths resolves each path with stat, deals with plain files itself and
 * passes folders to a single Walker, which appends to the same ScanResult. Because that Walker
 * serves the whole call, its record of visited folders spans all the chosen paths. A cancelled
 * scan still returns the songs gathered so far, so callers must check the cancelled flag before
 * using them.
 */
#include "import/FolderScan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "import/AudioFileNames.h"

namespace orbitone {

namespace {

using FolderId = std::pair<dev_t, ino_t>;

class Walker {
 public:
  Walker(const ScanRules& rules, ScanResult& result, ScanProgress* progress,
         const std::atomic<bool>* cancel)
      : rules_(rules), result_(result), progress_(progress), cancel_(cancel) {}

  void walk(const std::string& root, const struct stat& rootStatus) {
    // A folder chosen twice, or already listed below an earlier choice, ends here. Recording the
    // root also stops links below it from leading back into it.
    if (!visited_.insert({rootStatus.st_dev, rootStatus.st_ino}).second) return;
    listFolder(root);
  }

 private:
  bool cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

  void listFolder(const std::string& folder) {
    // The flag is polled on entering a folder, not for each entry.
    if (cancelled()) {
      result_.cancelled = true;
      return;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
      result_.warnings.push_back("Cannot read folder " + folder + ": " + std::strerror(errno));
      return;
    }
    if (progress_) progress_->folders.fetch_add(1, std::memory_order_relaxed);
    const int dirFd = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
      const char* name = entry->d_name;
      // Skips "." and ".." only; following ".." would climb out of the chosen folder. Names such
      // as ".demo.mp3" go on.
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      std::string path = folder;
      if (path.empty() || path.back() != '/') path += '/';
      path += name;
      bool isFolder = entry->d_type == DT_DIR;
      bool isFile = entry->d_type == DT_REG;
      struct stat status {};
      // Links (and file systems that do not say) need a look at what the entry really is;
      // plain files and folders are taken from the listing, which keeps big trees fast.
      if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN || isFolder) {
        // Real folders are looked up too, since the visited check needs their device and inode.
        // Flag 0 follows a link, so status describes its target.
        if (fstatat(dirFd, name, &status, 0) != 0) continue;  // a dangling link
        isFolder = S_ISDIR(status.st_mode);
        isFile = S_ISREG(status.st_mode);
      }
      if (isFile) {
        if (progress_) progress_->files.fetch_add(1, std::memory_order_relaxed);
        if (isAudioFileName(path)) {
          result_.songs.push_back(std::move(path));
          if (progress_) progress_->found.fetch_add(1, std::memory_order_relaxed);
        }
      } else if (isFolder && rules_.recursive) {
        // A folder seen before (through a link, or a loop of links) is not listed again.
        if (!visited_.insert({status.st_dev, status.st_ino}).second) continue;
        listFolder(path);
        // Leaves the loop rather than the method, so every open level still reaches its closedir.
        if (result_.cancelled) break;
      }
    }
    closedir(dir);
  }

  const ScanRules& rules_;
  ScanResult& result_;
  ScanProgress* progress_;
  const std::atomic<bool>* cancel_;
  // Keyed by device and inode together, as inode numbers are unique only within one file system.
  std::set<FolderId> visited_;
};

}  // namespace

ScanResult scanChosenPaths(const std::vector<std::string>& paths, const ScanRules& rules,
                           ScanProgress* progress, const std::atomic<bool>* cancel) {
  ScanResult result;
  Walker walker(rules, result, progress, cancel);
  for (const std::string& path : paths) {
    if (result.cancelled) break;
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0) {
      result.missing.push_back(path);
      continue;
    }
    if (S_ISREG(status.st_mode)) {
      if (rules.anyChosenFile || isAudioFileName(path)) {
        result.songs.push_back(path);
        if (progress) progress->found.fetch_add(1, std::memory_order_relaxed);
      } else {
        result.skipped.push_back(path);
      }
    } else if (S_ISDIR(status.st_mode)) {
      walker.walk(path, status);
    } else {
      result.skipped.push_back(path);
    }
  }
  return result;
}

}  // namespace orbitone
