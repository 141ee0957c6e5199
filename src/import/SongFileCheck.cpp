#include "import/SongFileCheck.h"

#include <cerrno>
#include <cstring>

#include "platform/storage/FileSystem.h"

namespace orbitone {

std::string whyNotASongFile(const std::string& path) {
  if (path.empty()) return "is an empty path";
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return whyUnreachable(errno);
  return whyNotASongFile(status);
}

std::string whyNotASongFile(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return "is a folder";
  if (S_ISFIFO(status.st_mode)) return "is a named pipe, not a file";
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return "is a device, not a file";
  if (S_ISSOCK(status.st_mode)) return "is a socket, not a file";
  if (!S_ISREG(status.st_mode)) return "is not a regular file";
  if (status.st_size == 0) return "is empty";
  return "";
}

std::string whyUnreachable(int error) {
  switch (error) {
    case ENOENT:
      return "does not exist";
    case ENOTDIR:
      return "does not exist (a part of its path is a file)";
    case ELOOP:
      return "cannot be opened: its path goes round a loop of links";
    case ENAMETOOLONG:
      return "cannot be opened: its name is too long";
    default:
      return std::string("cannot be opened: ") + std::strerror(error);
  }
}

std::string songPathFromCaller(const std::string& path, std::string* why) {
  std::string reason;
  const std::string absolute = fs::absolutePath(path, &reason);
  if (absolute.empty()) {
    if (why) *why = "Cannot add \"" + path + "\": " + reason;
    return "";
  }
  reason = whyNotASongFile(absolute);
  if (!reason.empty()) {
    if (why) *why = "Cannot add \"" + absolute + "\": it " + reason;
    return "";
  }
  return absolute;
}

}  // namespace orbitone
