/*
 * Reads tags on one background thread and hands them to the main thread in batches. find() queues
 * a path, run() reads it into done_, and collect() moves the results into known_, where find() can
 * see them. The mutex guards the queue, the results and the two flags; the maps stay outside it.
 */
#include "import/TagLibrary.h"

namespace orbitone {

TagLibrary& TagLibrary::shared() {
  static TagLibrary library;
  return library;
}

// reader_ is declared last, so the mutex, conditions and flags exist before run() starts.
TagLibrary::TagLibrary() : reader_([this] { run(); }) {}

TagLibrary::~TagLibrary() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so the reader cannot miss it between testing and sleeping. Paths still
    // queued are dropped.
    stop_ = true;
  }
  wake_.notify_all();
  reader_.join();
}

const AudioTags* TagLibrary::find(const std::string& path) {
  if (auto it = known_.find(path); it != known_.end()) return &it->second;
  if (asked_.emplace(path, true).second) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(path);
    }
    wake_.notify_one();
  }
  return nullptr;
}

bool TagLibrary::collect() {
  std::vector<std::pair<std::string, AudioTags>> finished;
  {
    std::lock_guard lock(mutex_);
    if (done_.empty()) return false;
    finished.swap(done_);
  }
  for (auto& [path, tags] : finished) known_[path] = std::move(tags);
  // Rises once per batch: three files collected together add 1, not 3.
  ++version_;
  return true;
}

// Results may still be sitting in done_ afterwards; collect() must run before find() returns them.
void TagLibrary::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void TagLibrary::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    std::string path = std::move(queue_.front());
    queue_.pop_front();
    // Set under the same lock as the pop, so waitUntilIdle() cannot mistake an empty queue for
    // finished work.
    busy_ = true;
    lock.unlock();
    AudioTags tags = readAudioTags(path).value_or(AudioTags{});
    lock.lock();
    done_.emplace_back(std::move(path), std::move(tags));
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace orbitone
