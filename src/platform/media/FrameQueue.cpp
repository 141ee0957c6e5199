/*
 * Circulates buffers under one mutex: acquire hands one out, push queues it, pop takes the oldest
 * and recycle frees it for the next acquire. storage_ owns them throughout, so the raw pointers
 * last as long as the queue. The encoder sleeps on workReady_, the frame loop on roomReady_.
 */
#include "platform/media/FrameQueue.h"

namespace orbitone {

FrameQueue::FrameQueue(std::size_t frameBytes, std::size_t capacity)
    : frameBytes_(frameBytes), capacity_(capacity < 1 ? 1 : capacity), ring_(capacity_, nullptr) {
  storage_.reserve(capacity_);
  free_.reserve(capacity_);
}

QueuedFrame* FrameQueue::acquire(bool wait) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!free_.empty()) {
      QueuedFrame* frame = free_.back();
      free_.pop_back();
      return frame;
    }
    if (storage_.size() < capacity_) {
      storage_.push_back(std::make_unique<QueuedFrame>());
      storage_.back()->pixels.resize(frameBytes_);
      return storage_.back().get();
    }
    // Tested last, so a closed queue still hands out free buffers.
    if (!wait || closed_) return nullptr;
    roomReady_.wait(lock);
  }
}

void FrameQueue::push(QueuedFrame* frame) {
  {
    std::lock_guard lock(mutex_);
    // At most capacity_ buffers exist, so pushing each once per acquire cannot overrun the ring.
    // With capacity 3, head_ 2 and count_ 2, the slot is 1.
    ring_[(head_ + count_) % capacity_] = frame;
    ++count_;
  }
  workReady_.notify_one();
}

std::size_t FrameQueue::queued() const {
  std::lock_guard lock(mutex_);
  return count_;
}

QueuedFrame* FrameQueue::pop() {
  std::lock_guard lock(mutex_);
  if (count_ == 0) return nullptr;
  QueuedFrame* frame = ring_[head_];
  head_ = (head_ + 1) % capacity_;
  --count_;
  // Wakes waitUntilQueuedBelow, which watches count_; a waiting acquire still needs recycle.
  roomReady_.notify_all();
  return frame;
}

void FrameQueue::recycle(QueuedFrame* frame) {
  {
    std::lock_guard lock(mutex_);
    free_.push_back(frame);
  }
  roomReady_.notify_all();
}

void FrameQueue::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  roomReady_.notify_all();
}

void FrameQueue::waitForWork(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  workReady_.wait_for(lock, timeout, [this] { return count_ > 0 || woken_; });
  // A wake() sent before the wait began still ends it, but only once.
  woken_ = false;
}

void FrameQueue::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  workReady_.notify_one();
  roomReady_.notify_all();
}

}  // namespace orbitone
