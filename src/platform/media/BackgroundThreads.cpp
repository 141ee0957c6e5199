/*
 * Keeps adopted threads in one registry and joins them, singly once their flag shows they have
 * ended or all together in joinAll, which also runs when the registry is destroyed at exit.
 */
#include "platform/media/BackgroundThreads.h"

#include <mutex>
#include <vector>

#include "platform/core/Log.h"

namespace orbitone {

namespace {

class Registry {
 public:
  Registry() {
    // The threads may log while they end; the log must outlive this registry.
    DevLog::instance();
  }
  ~Registry() { joinAll(); }

  void adopt(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended) {
    std::vector<Entry> finished;
    {
      std::lock_guard lock(mutex_);
      for (auto it = threads_.begin(); it != threads_.end();) {
        if (it->ended && it->ended->load()) {
          finished.push_back(std::move(*it));
          it = threads_.erase(it);
        } else {
          ++it;
        }
      }
      threads_.push_back({std::move(thread), std::move(ended)});
    }
    // Joined outside the lock, so a thread still returning after it set its flag does not hold up
    // other callers.
    for (auto& e : finished) e.thread.join();
  }

  void joinAll() {
    std::vector<Entry> threads;
    {
      std::lock_guard lock(mutex_);
      // Taking the list out releases the mutex before the joins, so a thread may call adopt while
      // it is being waited for. Threads adopted after the swap are not part of this call.
      threads.swap(threads_);
    }
    for (auto& e : threads)
      if (e.thread.joinable()) e.thread.join();
  }

 private:
  struct Entry {
    std::thread thread;
    std::shared_ptr<const std::atomic<bool>> ended;
  };
  std::mutex mutex_;
  std::vector<Entry> threads_;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

void BackgroundThreads::adopt(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended) {
  registry().adopt(std::move(thread), std::move(ended));
}

void BackgroundThreads::joinAll() {
  registry().joinAll();
}

}  // namespace orbitone
