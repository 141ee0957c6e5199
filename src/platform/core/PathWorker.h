#pragma once
// One background thread that works through the paths the main thread asks for, one at a time,
// and hands the results back in batches, so the frame loop never waits on a disk. Its owner
// keeps what it has already asked for; a path asked twice is worked twice.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orbitone {

template <class Result>
class PathWorker {
 public:
  using Work = std::function<Result(const std::string&)>;

  // `work` runs on the worker's thread; what it touches must be the worker's alone.
  explicit PathWorker(Work work) : work_(std::move(work)), thread_([this] { run(); }) {}
  ~PathWorker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  PathWorker(const PathWorker&) = delete;
  PathWorker& operator=(const PathWorker&) = delete;

  void ask(std::string path) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(path));
    }
    wake_.notify_one();
  }

  // The results finished since the last call, each with its path.
  std::vector<std::pair<std::string, Result>> take() {
    std::vector<std::pair<std::string, Result>> finished;
    std::lock_guard lock(mutex_);
    finished.swap(done_);
    return finished;
  }

  // Waits until every path asked for so far has been worked (tests, benchmarks).
  void waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      std::string path = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      Result result = work_(path);
      lock.lock();
      done_.emplace_back(std::move(path), std::move(result));
      busy_ = false;
      if (queue_.empty()) idle_.notify_all();
    }
  }

  Work work_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::string> queue_;
  std::vector<std::pair<std::string, Result>> done_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once everything above is made
};

}  // namespace orbitone
