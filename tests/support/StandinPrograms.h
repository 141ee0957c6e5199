#pragma once
// Stand-in helper programs (small shell scripts) in a folder put first on the PATH for the
// life of the object, so code that starts "zenity" or "kdialog" starts these instead.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace orbitone::test {

class StandinPrograms {
 public:
  StandinPrograms() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    setenv("PATH", (dir_.path() + ":" + oldPath_).c_str(), 1);
  }
  ~StandinPrograms() { setenv("PATH", oldPath_.c_str(), 1); }
  StandinPrograms(const StandinPrograms&) = delete;
  StandinPrograms& operator=(const StandinPrograms&) = delete;

  void add(const std::string& name, const std::string& script) {
    const std::string path = dir_.file(name);
    std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
    chmod(path.c_str(), 0755);
  }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_{"programs"};
  std::string oldPath_;
};

}  // namespace orbitone::test
