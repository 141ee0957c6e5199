#include "recording/RecordingFileMove.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace orbitone {

namespace {

[[noreturn]] void failMove(const std::string& from, const std::string& to, const std::string& why) {
  throw RecordingMoveError("Cannot move " + from + " to " + to + ": " + why);
}

}  // namespace

std::string withExtension(const std::string& path, const std::string& extension) {
  std::filesystem::path p(path);
  p.replace_extension(extension);
  return p.string();
}

std::string moveToExtension(const std::string& path, const std::string& extension) {
  const std::string target = withExtension(path, extension);
  if (target == path) return path;
  // A rename would silently replace a file of the target's name, and that is the user's earlier
  // recording. A hard link refuses instead; the old name is removed once the new one exists.
  if (::link(path.c_str(), target.c_str()) == 0) {
    if (::unlink(path.c_str()) != 0) {
      const int error = errno;
      ::unlink(target.c_str());
      failMove(path, target, std::strerror(error));
    }
    return target;
  }
  const int error = errno;
  if (error == EEXIST) failMove(path, target, "a file of that name exists");
  if (error == ENOENT) failMove(path, target, std::strerror(error));
  // Folders without hard links: check, then rename.
  std::error_code ec;
  if (std::filesystem::exists(target, ec)) failMove(path, target, "a file of that name exists");
  std::filesystem::rename(path, target, ec);
  if (ec) failMove(path, target, ec.message());
  return target;
}

}  // namespace orbitone
