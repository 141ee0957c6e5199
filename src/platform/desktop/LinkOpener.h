#pragma once
// Opens a web address with the desktop's opener (xdg-open), started from an argument vector so
// no shell ever reads the address. Only http and https addresses are opened: anything else (a
// path, an option-like "-x") is refused and logged. poll() once a frame reaps the opener.
#include <memory>
#include <string>
#include <vector>

#include "platform/process/ChildProcess.h"

namespace orbitone {

class LinkOpener {
 public:
  // The program and its leading arguments; the address is added last.
  std::vector<std::string> command{"xdg-open"};

  static bool isWebAddress(const std::string& address);
  // False (and logged) when the address is refused or the opener cannot start.
  bool open(const std::string& address);
  void poll();
  bool running() const { return child_ && child_->running(); }
  // Why the last address could not be opened, in plain words; empty after one that opened.
  const std::string& failure() const { return failure_; }

 private:
  std::unique_ptr<ChildProcess> child_;
  std::string failure_;
};

}  // namespace orbitone
