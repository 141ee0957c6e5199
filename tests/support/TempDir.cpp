/*
 * Makes uniquely named folders under the system's temporary directory and, through the scope
 * class, points the data folders at one.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "platform/storage/DataFolders.h"

namespace orbitone::test {

namespace {
std::atomic<int> gCounter{0};
}

TempDir::TempDir(const std::string& label) {
  auto base = std::filesystem::temp_directory_path() / "orbitone-tests";
  // The pid separates processes running at once, the counter separates objects within one.
  path_ = (base / (label + "-" + std::to_string(::getpid()) + "-" + std::to_string(gCounter++))).string();
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!std::getenv("ORBITONE_KEEP_TEST_FILES")) std::filesystem::remove_all(path_, ec);
}

DataDirScope::DataDirScope() : dir_("data") { DataFolders::setDataDir(dir_.path()); }

DataDirScope::~DataDirScope() { DataFolders::setDataDir(""); }

}  // namespace orbitone::test
