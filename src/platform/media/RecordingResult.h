#pragma once
// The outcome of finishing a recording, filled in by the encoder thread and polled from the main
// thread (for instance with a named condition `auto ready = [r] { return r->done(); };` and
// `co_await waitUntil(ready);`, see Routine.h).
#include <atomic>
#include <string>

namespace orbitone {

class RecordingResult {
 public:
  bool done() const { return done_.load(std::memory_order_acquire); }
  // Valid once done(): the full path of the finished file, empty when the recording failed or
  // was cancelled.
  const std::string& path() const { return path_; }
  bool succeeded() const { return done() && !path_.empty(); }
  const std::string& error() const { return error_; }

  // Encoder side; the first call wins.
  void complete(std::string path);
  void fail(std::string error);

 private:
  std::atomic<bool> done_{false};
  std::atomic<bool> claimed_{false};
  std::string path_;
  std::string error_;
};

}  // namespace orbitone
