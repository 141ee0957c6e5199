#include "import/FolderScan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "import/AudioFileNames.h"
#include "import/SongFileCheck.h"
#include "import/SongListFiles.h"
#include "platform/dialogs/BrowserSettings.h"

namespace orbitone {

namespace {

using FolderId = std::pair<dev_t, ino_t>;

// A name like "Track 01" or "song" says nothing of its kind; "01. Intro" neither.
bool nameTellsNoKind(const std::string& path) {
  const std::string e = extensionOf(path);
  if (e.empty()) return true;
  if (e.size() > 6) return true;
  for (std::size_t i = 1; i < e.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(e[i]))) return true;
  return false;
}

// A song found below a chosen folder: by the browser's filter when one was given, by the list
// of audio kinds otherwise, by its content when its name tells nothing. Song lists inside a
// folder are left alone: the folder's songs come in anyway.
bool folderFileIsSong(const std::string& path, const ScanRules& rules) {
  if (!rules.folderExtensions.empty()) {
    const std::string e = extensionOf(path);
    return std::find(rules.folderExtensions.begin(), rules.folderExtensions.end(), e) !=
               rules.folderExtensions.end() &&
           !isPlaylistFileName(path);
  }
  if (isAudioFileName(path)) return true;
  return nameTellsNoKind(path) && holdsReadableAudio(path);
}

class Walker {
 public:
  Walker(const ScanRules& rules, ScanResult& result, ScanProgress* progress,
         const std::atomic<bool>* cancel)
      : rules_(rules), result_(result), progress_(progress), cancel_(cancel) {}

  void walk(const std::string& root, const struct stat& rootStatus) {
    if (!visited_.insert({rootStatus.st_dev, rootStatus.st_ino}).second) return;
    rootReal_ = realPath(root);
    if (rootReal_.empty()) rootReal_ = root;
    listFolder(root);
  }

 private:
  static std::string realPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    std::string out = real ? real : "";
    std::free(real);
    return out;
  }

  // Whether the folder a link leads to lies within the chosen folder's tree.
  bool insideChosenFolder(const std::string& link) const {
    const std::string target = realPath(link);
    if (target.empty()) return false;
    if (rootReal_ == "/" || target == rootReal_) return true;
    return target.size() > rootReal_.size() &&
           target.compare(0, rootReal_.size(), rootReal_) == 0 && target[rootReal_.size()] == '/';
  }

  bool cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

  void listFolder(const std::string& folder) {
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
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      std::string path = folder;
      if (path.empty() || path.back() != '/') path += '/';
      path += name;
      bool isFolder = entry->d_type == DT_DIR;
      bool isFile = entry->d_type == DT_REG;
      bool isLink = entry->d_type == DT_LNK;
      struct stat status {};
      if (entry->d_type == DT_UNKNOWN && fstatat(dirFd, name, &status, AT_SYMLINK_NOFOLLOW) == 0)
        isLink = S_ISLNK(status.st_mode);
      // Links (and file systems that do not say) need a look at what the entry really is;
      // plain files and folders are taken from the listing, which keeps big trees fast.
      if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN || isFolder) {
        if (fstatat(dirFd, name, &status, 0) != 0) continue;  // a dangling link
        isFolder = S_ISDIR(status.st_mode);
        isFile = S_ISREG(status.st_mode);
      }
      if (isFile) {
        if (progress_) progress_->files.fetch_add(1, std::memory_order_relaxed);
        if (folderFileIsSong(path, rules_)) {
          result_.songs.push_back(std::move(path));
          if (progress_) progress_->found.fetch_add(1, std::memory_order_relaxed);
        }
      } else if (isFolder && rules_.recursive) {
        if (isLink && !insideChosenFolder(path)) {
          result_.warnings.push_back("Not following the link " + path + ": it leads out of " +
                                     rootReal_);
          continue;
        }
        // A folder seen before (through a link, or a loop of links) is not listed again.
        if (!visited_.insert({status.st_dev, status.st_ino}).second) continue;
        listFolder(path);
        if (result_.cancelled) break;
      }
    }
    closedir(dir);
  }

  const ScanRules& rules_;
  ScanResult& result_;
  ScanProgress* progress_;
  const std::atomic<bool>* cancel_;
  std::set<FolderId> visited_;
  std::string rootReal_;  // the chosen folder being walked, links resolved
};

}  // namespace

namespace {

void addSong(ScanResult& result, ScanProgress* progress, std::string path) {
  result.songs.push_back(std::move(path));
  if (progress) progress->found.fetch_add(1, std::memory_order_relaxed);
}

// The songs a chosen song list names; lists inside a list are not followed (they could name
// each other).
void takeSongList(const std::string& listPath, ScanResult& result, ScanProgress* progress) {
  SongListRead read = readSongListFile(listPath);
  if (!read.error.empty()) {
    result.warnings.push_back("Cannot read song list " + listPath + ": " + read.error);
    return;
  }
  for (const std::string& entry : read.notFiles)
    result.warnings.push_back(listPath + " names " + entry + ", which is not a file here");
  for (std::string& path : read.paths) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
      result.missing.push_back(std::move(path));
    } else if (isAudioFileName(path) || (nameTellsNoKind(path) && holdsReadableAudio(path))) {
      addSong(result, progress, std::move(path));
    } else {
      result.skipped.push_back(std::move(path));
    }
  }
}

}  // namespace

ScanResult scanChosenPaths(const std::vector<std::string>& paths, const ScanRules& rules,
                           ScanProgress* progress, const std::atomic<bool>* cancel) {
  ScanResult result;
  Walker walker(rules, result, progress, cancel);
  for (const std::string& path : paths) {
    if (result.cancelled) break;
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0) {
      const int error = path.empty() ? ENOENT : errno;
      std::string detail;
      const SongProblem problem = songFileProblemForErrno(error, &detail);
      if (problem == SongProblem::Gone)
        result.missing.push_back(path);
      else
        result.refused.push_back({path, problem, detail});
      continue;
    }
    if (S_ISREG(status.st_mode)) {
      if (isPlaylistFileName(path))
        takeSongList(path, result, progress);
      else if (status.st_size == 0 && (rules.anyChosenFile || isAudioFileName(path)))
        result.refused.push_back({path, songFileProblem(status), {}});
      else if (rules.anyChosenFile || isAudioFileName(path) ||
               (nameTellsNoKind(path) && holdsReadableAudio(path)))
        addSong(result, progress, path);
      else
        result.skipped.push_back(path);
    } else if (S_ISDIR(status.st_mode)) {
      walker.walk(path, status);
    } else {
      // A pipe or a device would block the first read of it until something writes to it.
      result.refused.push_back({path, songFileProblem(status), {}});
    }
  }
  return result;
}

}  // namespace orbitone
