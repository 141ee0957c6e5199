/*
 * Holds an exclusive flock on a file in the data folder for as long as the returned object lives,
 * and clears out temporary files left by interrupted saves. The lock belongs to the open
 * descriptor, which take hands to the object and the destructor closes; the lock file itself stays
 * on disk. removeAbandonedSaves does not check for the lock, so its caller must already hold it.
 */
#include "platform/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

namespace orbitone {

namespace stdfs = std::filesystem;

std::unique_ptr<DataFolderLock> DataFolderLock::take(const std::string& folder,
                                                     std::chrono::milliseconds patience,
                                                     Outcome* outcome, std::string* why) {
  const std::string path = folder + "/" + kFileName;
  // Not inherited by the programs the player starts (a link opener, the file chooser): they
  // would keep the folder locked after the player ends.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (outcome) *outcome = Outcome::Failed;
    if (why) *why = "cannot open " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  // The first attempt comes before any deadline check, so zero patience still gets one try.
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept now because close may overwrite errno before the outcome and message are built.
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= giveUp) {
      ::close(fd);
      if (outcome) *outcome = error == EWOULDBLOCK ? Outcome::HeldByAnother : Outcome::Failed;
      if (why) *why = "cannot lock " + path + ": " + std::strerror(error);
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (outcome) *outcome = Outcome::Taken;
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
  ::close(fd_);  // closing the last descriptor lets go of the lock
}

namespace {

// "NAME.tmp1234": what fs::writeTextAtomically writes before the rename.
bool isAbandonedSave(const std::string& name) {
  // The last .tmp counts, with a name before it and only digits after: list.tmp12 matches, while
  // .tmp12, list.tmp and list.tmp1a do not.
  const auto at = name.rfind(".tmp");
  if (at == std::string::npos || at == 0 || at + 4 == name.size()) return false;
  for (std::size_t i = at + 4; i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

}  // namespace

int removeAbandonedSaves(const std::string& folder) {
  int removed = 0;
  for (const std::string& place : {folder, folder + "/PlayLists"}) {
    std::error_code ec;
    stdfs::directory_iterator it(place, ec);
    // A folder that is missing or unreadable sets ec, so it is passed over without an error.
    for (; !ec && it != stdfs::directory_iterator(); it.increment(ec)) {
      std::error_code typeError;
      if (!it->is_regular_file(typeError) || !isAbandonedSave(it->path().filename().string()))
        continue;
      std::error_code removeError;
      if (stdfs::remove(it->path(), removeError)) ++removed;
    }
  }
  return removed;
}

}  // namespace orbitone
