/*
 * Shares indexed tasks between the calling thread and sleeping workers, which claim them from one
 * atomic counter. A run stores its function, context and task count under the mutex, raises the
 * generation to wake the workers, joins in as worker 0, then waits for the others. Those fields
 * describe a single run, so runs must not overlap or nest.
 */
#include "platform/render/BandWorkers.h"

#include <sched.h>

#include <algorithm>

namespace orbitone {

int BandWorkers::usableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // Honours taskset and container limits, which hardware_concurrency does not.
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

BandWorkers::BandWorkers(int threads) {
  if (threads <= 0) threads = std::min(usableCpus(), 8);
  workers_.reserve(static_cast<std::size_t>(threads - 1));
  for (int i = 1; i < threads; ++i) workers_.emplace_back([this, i] { workerLoop(i); });
}

BandWorkers::~BandWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

void BandWorkers::work(int worker) {
  for (;;) {
    // Relaxed order is enough because the counter only hands out distinct indices; the mutex
    // publishes the run's fields.
    const int index = next_.fetch_add(1, std::memory_order_relaxed);
    if (index >= tasks_) return;
    fn_(context_, index, worker);
  }
}

void BandWorkers::workerLoop(int worker) {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    work(worker);
    {
      std::lock_guard lock(mutex_);
      if (--busy_ == 0) finished_.notify_one();
    }
  }
}

void BandWorkers::runErased(int tasks, Erased fn, void* context) {
  if (tasks <= 0) return;
  if (workers_.empty() || tasks == 1) {
    for (int i = 0; i < tasks; ++i) fn(context, i, 0);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    fn_ = fn;
    context_ = context;
    tasks_ = tasks;
    next_.store(0, std::memory_order_relaxed);
    // Counts workers, not tasks: even one that wakes late and finds no index must check out before
    // the next run rewrites these fields.
    busy_ = static_cast<int>(workers_.size());
    ++generation_;
  }
  wake_.notify_all();
  work(0);
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return busy_ == 0; });
}

}  // namespace orbitone
