#pragma once
// Video frames waiting for the encoder, in a bounded pool of RGBA buffers. The frame loop copies a
// read-back into a free buffer and queues it; the encoder thread takes it and gives the buffer
// back. Buffers are allocated the first time the queue grows to need them and reused after that,
// so a steady recording allocates nothing per frame.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace orbitone {

struct QueuedFrame {
  // RGBA rows, top row first and tightly packed; or packed 4:2:0 planes when `yuv`.
  std::vector<std::uint8_t> pixels;
  bool yuv = false;
  std::int64_t slot = 0;  // frame index at the recording's frame rate
};

class FrameQueue {
 public:
  FrameQueue(std::size_t frameBytes, std::size_t capacity);

  std::size_t capacity() const { return capacity_; }

  // Frame loop: a free buffer, or nullptr when all of them are waiting for the encoder. With
  // `wait`, sleeps until the encoder gives one back instead (nullptr only once closed).
  QueuedFrame* acquire(bool wait = false);
  void push(QueuedFrame* frame);
  std::size_t queued() const;

  // Encoder thread: the oldest frame, or nullptr when none is queued.
  QueuedFrame* pop();
  void recycle(QueuedFrame* frame);
  // Sleeps until a frame is queued, `wake()` is called or `timeout` passes.
  void waitForWork(std::chrono::milliseconds timeout);
  // Frame loop: sleeps until fewer than `limit` frames are queued or `stop()` holds; woken by
  // every frame the encoder takes and by wake().
  template <class Stop>
  void waitUntilQueuedBelow(std::size_t limit, Stop&& stop) {
    std::unique_lock lock(mutex_);
    while (count_ >= limit && !stop()) roomReady_.wait_for(lock, std::chrono::milliseconds(100));
  }
  void wake();
  // The encoder takes no more frames: a waiting acquire returns.
  void close();

 private:
  const std::size_t frameBytes_;
  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable workReady_;
  std::condition_variable roomReady_;
  std::vector<std::unique_ptr<QueuedFrame>> storage_;
  std::vector<QueuedFrame*> free_;
  std::vector<QueuedFrame*> ring_;  // fixed size capacity_, FIFO by head_/count_
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  bool woken_ = false;
  bool closed_ = false;
};

}  // namespace orbitone
