/*
 * Keeps a worker thread decoding ahead of playback and passes a fixed set of blocks between it and
 * the caller. A block goes from free_ to the worker, which fills it outside the lock, then to
 * ready_, to the caller through take(), and back through giveBack(). start() only records a
 * request under mutex_; the worker does the seek, so once built the reader belongs to that thread,
 * apart from interrupt().
 */
#include "platform/audio/ClipStreamFeed.h"

#include "platform/audio/ClipStreamReader.h"
#include "platform/core/Log.h"

namespace orbitone {

ClipStreamFeed::ClipStreamFeed(const AudioClip& clip)
    : clip_(&clip),
      channels_(std::max(clip.channels(), 1)),
      reader_(std::make_unique<ClipStreamReader>(clip)),
      blocks_(kBlocks) {
  free_.reserve(kBlocks);
  for (Block& block : blocks_) {
    block.samples.resize(static_cast<std::size_t>(kBlockFrames) * channels_);
    free_.push_back(&block);
  }
  worker_ = std::thread([this] { work(); });
}

ClipStreamFeed::~ClipStreamFeed() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // The interrupt ends a decode in flight, so join() need not wait for a whole block. Blocks a
  // caller still holds die with blocks_.
  reader_->interrupt();
  wake_.notify_all();
  worker_.join();
}

void ClipStreamFeed::start(std::int64_t frame, bool loop) {
  {
    std::lock_guard lock(mutex_);
    for (Block* block : ready_) free_.push_back(block);
    ready_.clear();
    // Counting starts lets the worker spot a newer one: if requested_ goes from 3 to 5 before it
    // wakes, it seeks once, to the latest startFrame_.
    ++requested_;
    startFrame_ = frame;
    loop_ = loop;
    done_ = false;
  }
  wake_.notify_all();
}

ClipStreamFeed::Block* ClipStreamFeed::take(bool wait) {
  std::unique_lock lock(mutex_);
  if (wait)
    filled_.wait(
        lock, [this] { return !ready_.empty() || (done_ && served_ == requested_) || stopping_; });
  if (ready_.empty()) return nullptr;
  Block* block = ready_.front();
  ready_.pop_front();
  lock.unlock();
  wake_.notify_all();
  return block;
}

void ClipStreamFeed::giveBack(Block* block) {
  if (!block) return;
  {
    std::lock_guard lock(mutex_);
    free_.push_back(block);
  }
  wake_.notify_all();
}

bool ClipStreamFeed::finished() const {
  std::lock_guard lock(mutex_);
  return done_ && served_ == requested_ && ready_.empty();
}

void ClipStreamFeed::fill(Block& block, bool loop) {
  block.firstFrame = reader_->position();
  block.frames = 0;
  block.last = false;
  while (block.frames < kBlockFrames) {
    const int got =
        reader_->read(block.samples.data() + static_cast<std::size_t>(block.frames) * channels_,
                      kBlockFrames - block.frames);
    block.frames += got;
    // This leaves before the end test, so a clip of 16384 frames fills two blocks with neither
    // marked last; the third fill comes back empty, and work() then marks the second if it is
    // still in ready_.
    if (block.frames == kBlockFrames) break;
    const bool atEnd = reader_->error().empty() && reader_->position() >= clip_->frames();
    if (!atEnd && got == 0) {
      if (!reader_->error().empty())
        logWarning("Audio: a streamed song stopped reading: ", reader_->error());
      block.last = true;
      break;
    }
    if (atEnd) {
      // Looping, a 10000-frame clip gives a second block of 1808 frames up to its end and 6384
      // from its start.
      if (!loop || clip_->frames() <= 0 || !reader_->seek(0)) {
        block.last = true;
        break;
      }
    }
  }
}

void ClipStreamFeed::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock,
               [this] { return stopping_ || served_ != requested_ || (!done_ && !free_.empty()); });
    if (stopping_) break;
    if (served_ != requested_) {
      served_ = requested_;
      const std::int64_t frame = startFrame_;
      lock.unlock();
      reader_->seek(frame);
      lock.lock();
      continue;
    }
    Block* block = free_.back();
    free_.pop_back();
    const std::uint64_t generation = served_;
    const bool loop = loop_;
    lock.unlock();
    fill(*block, loop);
    lock.lock();
    // A start() that came during the decode makes this block old sound, so it returns to free_ and
    // done_ stays as start() set it.
    if (generation != requested_ || stopping_) {
      free_.push_back(block);
      continue;
    }
    if (block->frames > 0) {
      ready_.push_back(block);
    } else {
      free_.push_back(block);
      // An empty last block: the end was reached with the block before; mark it as last.
      if (!ready_.empty()) ready_.back()->last = true;
    }
    if (block->last || block->frames == 0) done_ = true;
    lock.unlock();
    filled_.notify_all();
    lock.lock();
  }
  filled_.notify_all();
}

}  // namespace orbitone
