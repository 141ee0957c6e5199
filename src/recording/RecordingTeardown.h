#pragma once
// Ending a recording's parts exactly once: a feed is disposed and let go, a recorder that will
// not be finished is cancelled (its partial file goes with it). Empty references are skipped, so
// a stop or cancel that follows no running start has nothing to undo twice.
#include <memory>

#include "platform/media/CameraFeed.h"
#include "platform/media/ListenerFeed.h"
#include "platform/media/Recorder.h"

namespace orbitone {

inline void dispose(std::shared_ptr<ListenerFeed>& feed) {
  if (feed) feed->dispose();
  feed.reset();
}

inline void dispose(std::shared_ptr<CameraFeed>& feed) {
  if (feed) feed->dispose();
  feed.reset();
}

inline void abandon(std::shared_ptr<Recorder>& recorder) {
  if (recorder) recorder->cancel();
  recorder.reset();
}

}  // namespace orbitone
