/*
 * Reports percentage and speed on stderr; update() can be called every frame because its
 * half-second throttle returns early, and finished() ends the line that update() leaves open on a
 * terminal.
 */
#include "render/RenderProgress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace orbitone {

RenderProgress::RenderProgress(double totalSeconds)
    : totalSeconds_(totalSeconds), interactive_(::isatty(STDERR_FILENO) != 0) {}

double RenderProgress::speed(double played, Clock::time_point now) const {
  const double wall = std::chrono::duration<double>(now - start_).count();
  // 90 s of songs rendered in 30 s gives 3.0x.
  return wall > 0 ? played / wall : 0.0;
}

void RenderProgress::update(double played) {
  const auto now = Clock::now();
  if (now - lastReport_ <= std::chrono::milliseconds(500)) return;
  lastReport_ = now;
  played = std::min(totalSeconds_, played);
  const int percent = static_cast<int>(100.0 * played / totalSeconds_);
  if (interactive_) {
    // The trailing spaces cover what a longer text left behind, as when 10.0x drops to 9.9x.
    std::fprintf(stderr, "\rorbitone: rendering %3d%% (%.1fx real time)  ", percent,
                 speed(played, now));
    std::fflush(stderr);
  } else if (percent / 10 > lastTenth_) {
    // A jump from 9% to 34% prints one line, and the next waits for 40%.
    lastTenth_ = percent / 10;
    std::fprintf(stderr, "orbitone: rendering %3d%% (%.1fx real time)\n", percent,
                 speed(played, now));
  }
}

void RenderProgress::finished() {
  std::fprintf(stderr, "%sorbitone: rendering 100%% (%.1fx real time)\n", interactive_ ? "\r" : "",
               speed(totalSeconds_, Clock::now()));
}

}  // namespace orbitone
