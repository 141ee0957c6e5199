#pragma once
// A fresh folder under the system's temporary folder for one test (its files, the app's data
// folder), removed with the object unless ORBITONE_KEEP_TEST_FILES is set.
#include <string>

namespace orbitone::test {

class TempDir {
 public:
  explicit TempDir(const std::string& label = "t");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Points the app's data folders at a fresh temporary folder for the life of the object.
class DataDirScope {
 public:
  DataDirScope();
  ~DataDirScope();
  const std::string& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

}  // namespace orbitone::test
