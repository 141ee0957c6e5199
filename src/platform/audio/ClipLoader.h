#pragma once
// Asynchronous loading of audio files into clips. Requests wait in one queue served by a few
// decode workers, so a burst of requests never decodes more than kDecodeWorkers files at once;
// the main thread polls a request once per frame and never blocks on it.
#include <atomic>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioType.h"

namespace orbitone {

struct ClipLoadState;

class ClipLoadRequest {
 public:
  // Cancels the request without waiting; the worker drops it at its next step.
  ~ClipLoadRequest();
  ClipLoadRequest(const ClipLoadRequest&) = delete;
  ClipLoadRequest& operator=(const ClipLoadRequest&) = delete;

  // 0..1; reaches 1 only when a clip was decoded.
  float progress() const;
  bool done() const;
  // Empty while loading and on success. Read it once done() is true (or right after load()
  // for an address that cannot name a file).
  const std::string& error() const;
  // Set with the clip of a file cut short ("NAME is cut short: playing M:SS").
  const std::string& warning() const;
  // Files never report HTTP errors; kept so callers can check it as for any address.
  bool httpError() const { return false; }
  // The decoded clip once done; null on error.
  ClipRef clip() const;
  // Stops a decode in flight, or one still waiting for a worker, and returns at once; the
  // request then ends with an error unless it had already finished.
  void cancel();
  bool cancelled() const;
  // Blocks until the request is done (for command-line work, never the frame loop).
  void wait();
  // Cancels and waits until the request is done.
  void release();

 private:
  friend class ClipLoader;
  explicit ClipLoadRequest(std::shared_ptr<ClipLoadState> state);
  std::shared_ptr<ClipLoadState> state_;
};

class ClipLoader {
 public:
  static constexpr int kDecodeWorkers = 2;
  // Starts loading `url` ("file://" or "file:///" address, or a plain path) as `type`.
  static std::shared_ptr<ClipLoadRequest> load(const std::string& url,
                                               AudioType type = AudioType::Unknown);
};

}  // namespace orbitone
