#pragma once
// One run at a time keeps a data folder: the run that saves playlists there holds this lock
// for its whole life, so a second run can neither write over the first one's list nor decide,
// half-way through the first one's start, that no player runs. The kernel lets go of it when
// the process ends, however it ends: a killed run never leaves its folder locked.
#include <chrono>
#include <memory>
#include <string>

namespace orbitone {

class DataFolderLock {
 public:
  enum class Outcome { Taken, HeldByAnother, Failed };

  // Tries for `patience` before giving up on a lock another run holds. `why` says what failed.
  static std::unique_ptr<DataFolderLock> take(const std::string& folder,
                                              std::chrono::milliseconds patience, Outcome* outcome,
                                              std::string* why = nullptr);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  static constexpr const char* kFileName = "orbitone.lock";

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

// Removes what saves cut short by a kill left behind in `folder` and its PlayLists folder (the
// "NAME.tmpPID" files a save writes before it renames them into place). Only for the holder of
// the folder's lock: nothing else is saving there then. Returns how many were removed.
int removeAbandonedSaves(const std::string& folder);

}  // namespace orbitone
