#pragma once
// The progress line of a render: on a terminal one line rewritten in place twice a second, in a
// log a line every tenth of the way.
#include <chrono>

namespace orbitone {

class RenderProgress {
 public:
  explicit RenderProgress(double totalSeconds);

  // `played` seconds of song time are rendered; prints when a report is due.
  void update(double played);
  // The closing "100%" line.
  void finished();
  // Whether the line is being rewritten in place, so a message after it starts a new line.
  bool interactive() const { return interactive_; }

 private:
  using Clock = std::chrono::steady_clock;
  double speed(double played, Clock::time_point now) const;

  double totalSeconds_;
  bool interactive_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastReport_ = start_;
  int lastTenth_ = 0;
};

}  // namespace orbitone
