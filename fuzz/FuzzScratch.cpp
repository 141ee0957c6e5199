/*
 * Makes one uniquely named temporary folder on first use and returns the same path on later calls.
 */
#include "FuzzScratch.h"

#include <stdlib.h>

#include <filesystem>

namespace orbitone::fuzz {

namespace {

struct Folder {
  Folder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orbitone-fuzz-XXXXXX").string();
    // mkdtemp fills in the X's in place; if it fails, path stays empty.
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~Folder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

}  // namespace

const std::string& scratchFolder() {
  static Folder folder;
  return folder.path;
}

}  // namespace orbitone::fuzz
