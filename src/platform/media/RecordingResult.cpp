/*
 * Whichever call claims the result first writes its text, then publishes it with a release store
 * that done() acquires.
 */
#include "platform/media/RecordingResult.h"

namespace orbitone {

void RecordingResult::complete(std::string path) {
  if (claimed_.exchange(true)) return;
  path_ = std::move(path);
  done_.store(true, std::memory_order_release);
}

void RecordingResult::fail(std::string error) {
  if (claimed_.exchange(true)) return;
  error_ = std::move(error);
  done_.store(true, std::memory_order_release);
}

}  // namespace orbitone
