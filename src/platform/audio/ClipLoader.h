#pragma once
// Asynchronous loading of audio files into clips. A request decodes on its own worker thread;
// the main thread polls it once per frame and never blocks on it.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioType.h"

namespace orbitone {

class ClipLoadRequest {
 public:
  ~ClipLoadRequest();
  ClipLoadRequest(const ClipLoadRequest&) = delete;
  ClipLoadRequest& operator=(const ClipLoadRequest&) = delete;

  // 0..1; reaches 1 only when a clip was decoded.
  float progress() const { return progress_.load(std::memory_order_relaxed); }
  bool done() const { return done_.load(std::memory_order_acquire); }
  // Empty while loading and on success. Read it once done() is true (or right after load()
  // for an address that cannot name a file).
  const std::string& error() const;
  // Files never report HTTP errors; kept so callers can check it as for any address.
  bool httpError() const { return false; }
  // The decoded clip once done; null on error.
  ClipRef clip() const;
  // Cancels a decode in flight and waits for its thread; the destructor does the same.
  void release();

 private:
  friend class ClipLoader;
  ClipLoadRequest() = default;
  void finish(ClipRef clip, std::string error);

  std::atomic<float> progress_{0.0f};
  std::atomic<bool> done_{false};
  std::atomic<bool> cancel_{false};
  ClipRef clip_;
  std::string error_;
  std::thread worker_;
};

class ClipLoader {
 public:
  // Starts loading `url` ("file://" or "file:///" address, or a plain path) as `type`.
  static std::shared_ptr<ClipLoadRequest> load(const std::string& url,
                                               AudioType type = AudioType::Unknown);
};

}  // namespace orbitone
