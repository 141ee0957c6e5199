#pragma once
// A fresh folder under the build tree for one test, used as the app's data folder.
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
