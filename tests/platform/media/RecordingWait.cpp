/*
 * Polls a recording's result until it is done or the time is up, and sets FFmpeg's log level
 * during start-up.
 */
#include "RecordingWait.h"

extern "C" {
#include <libavutil/log.h>
}

#include <chrono>
#include <thread>

namespace orbitone::test {

bool waitFor(const std::shared_ptr<const RecordingResult>& result, double maxSeconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  while (!result->done()) {
    // The result is checked before the clock, so one that is already done returns true even with a
    // zero limit.
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace orbitone::test

namespace {
// The encoders' progress chatter would bury the test output.
[[maybe_unused]] const bool gQuietFfmpeg = (av_log_set_level(AV_LOG_ERROR), true);
}  // namespace
