/*
 * Hands web addresses to an external opener program and reports what became of it. open() checks
 * the address and starts the program; later poll() calls notice a failing exit, so failure() can
 * be filled some frames after open() returned true.
 */
#include "platform/desktop/LinkOpener.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"

namespace orbitone {

bool LinkOpener::isWebAddress(const std::string& address) {
  auto startsWith = [&](const char* prefix) { return address.rfind(prefix, 0) == 0; };
  if (!startsWith("https://") && !startsWith("http://")) return false;
  // Control characters and spaces have no place in an address an opener is handed.
  return std::none_of(address.begin(), address.end(), [](char c) {
    // Without the cast, UTF-8 bytes could be negative as char and be refused as control
    // characters.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x21 || u == 0x7f;
  });
}

bool LinkOpener::open(const std::string& address) {
  // A refused address leaves an earlier opener running.
  if (!isWebAddress(address)) {
    logWarning("Not opening \"", address, "\": only http and https addresses are opened");
    failure_ = "it is not a web address";
    return false;
  }
  std::vector<std::string> argv = command;
  argv.push_back(address);
  // An opener from an earlier press that is still running is ended here.
  child_ = std::make_unique<ChildProcess>();
  if (!child_->start(argv)) {
    logWarning("Could not open ", address, ": ", child_->error());
    failure_ = "this desktop has no program that opens web links";
    return false;
  }
  failure_.clear();
  logInfo("Opening ", address);
  return true;
}

void LinkOpener::poll() {
  if (!child_ || !child_->running()) return;
  // Only a normal exit with a non-zero code sets failure_.
  if (child_->poll() != ChildProcess::Status::Exited || child_->exitCode() == 0) return;
  failure_ = "the desktop found no web browser to open it";
  logWarning("The desktop could not open the link (", command.front(), " exited with ",
             child_->exitCode(), ")");
}

}  // namespace orbitone
