/*
 * Turns one path into a list of MP3 files, judged by type and name without reading their contents.
 * Errors are not reported: they shorten the list or leave it empty.
 */
#include "platform/dialogs/Mp3Files.h"

#include <algorithm>
#include <filesystem>

namespace orbitone {

bool hasMp3Extension(std::string_view path) {
  constexpr std::string_view kExtension = ".mp3";
  // Without this check the subtraction below would wrap around for a path shorter than four
  // characters.
  if (path.size() < kExtension.size()) return false;
  const std::string_view tail = path.substr(path.size() - kExtension.size());
  return std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
  });
}

std::vector<std::string> collectMp3Files(const std::string& path) {
  namespace stdfs = std::filesystem;
  std::vector<std::string> found;
  std::error_code ec;
  const stdfs::file_status status = stdfs::status(path, ec);
  if (ec) return found;
  if (stdfs::is_regular_file(status)) {
    if (hasMp3Extension(path)) found.push_back(path);
    return found;
  }
  if (!stdfs::is_directory(status)) return found;

  stdfs::recursive_directory_iterator it(path, stdfs::directory_options::skip_permission_denied,
                                         ec);
  // A failed increment ends the walk, and what was found up to then is still returned.
  for (; !ec && it != stdfs::recursive_directory_iterator(); it.increment(ec)) {
    // An error on one entry has its own code, so it skips that entry and not the rest of the walk.
    std::error_code entryError;
    if (it->is_regular_file(entryError) && hasMp3Extension(it->path().native()))
      found.push_back(it->path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace orbitone
