#pragma once
// A few threads that share the bands of one frame with the thread that asks: run() hands out
// task indices until none are left and returns when every task is done. Threads are made once
// and sleep between frames; a run allocates nothing.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace orbitone {

class BandWorkers {
 public:
  // `threads` counts the caller; 0 means one per CPU this process may run on, at most 8.
  explicit BandWorkers(int threads = 0);
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  int threads() const { return static_cast<int>(workers_.size()) + 1; }
  static int usableCpus();

  // Calls task(index, worker) for index 0..tasks-1; worker is 0..threads()-1 (0: the caller),
  // so per-worker scratch can be indexed by it.
  template <class Task>
  void run(int tasks, Task& task) {
    runErased(
        tasks,
        [](void* context, int index, int worker) { (*static_cast<Task*>(context))(index, worker); },
        &task);
  }

 private:
  using Erased = void (*)(void*, int, int);
  void runErased(int tasks, Erased fn, void* context);
  void work(int worker);
  void workerLoop(int worker);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::uint64_t generation_ = 0;
  int busy_ = 0;
  bool stopping_ = false;
  Erased fn_ = nullptr;
  void* context_ = nullptr;
  int tasks_ = 0;
  std::atomic<int> next_{0};
  std::vector<std::thread> workers_;
};

}  // namespace orbitone
