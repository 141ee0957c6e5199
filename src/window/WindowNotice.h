#pragma once
// The transient message line of the window: the latest warning or error of the developer log
// (a song that failed to load, a duplicate, a chooser that could not start), shown for a few
// seconds so a user sees what only the log would otherwise say.
#include <cstddef>
#include <string>

#include "platform/core/Log.h"

namespace orbitone {

class WindowNotice {
 public:
  static constexpr double kShowSeconds = 6.0;

  // Reads the log lines written since the last call; `now` is the window's clock in seconds.
  void update(double now);
  // The message to show at `now`, or nullptr when none is due.
  const std::string* current(double now) const;
  LogLevel level() const { return level_; }

 private:
  std::size_t readUpTo_ = 0;
  std::string text_;
  LogLevel level_ = LogLevel::Info;
  double shownAt_ = -1.0;
};

}  // namespace orbitone
