#pragma once
// Decodes a streamed clip ahead of where it plays, on a worker thread of its own, into a fixed
// set of blocks allocated once: the frame loop takes filled blocks and gives them back once
// played. It never waits for a decode unless it asks to (an offline mix, which has no deadline
// but must not run dry).
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/FixedQueue.h"

namespace orbitone {

class ClipStreamReader;

class ClipStreamFeed {
 public:
  static constexpr int kBlockFrames = 8192;
  static constexpr int kBlocks = 24;

  struct Block {
    std::vector<float> samples;  // kBlockFrames x channels
    // Clip frame of the first sample; a looping block runs on from the clip's start after its
    // end.
    std::int64_t firstFrame = 0;
    int frames = 0;
    bool last = false;  // the clip (not looping) ends with this block
  };

  explicit ClipStreamFeed(const AudioClip& clip);
  ~ClipStreamFeed();
  ClipStreamFeed(const ClipStreamFeed&) = delete;
  ClipStreamFeed& operator=(const ClipStreamFeed&) = delete;

  // Drops what was decoded and not taken, and decodes from `frame` on; looping, the clip's
  // start follows its end. Blocks already taken stay with the caller.
  void start(std::int64_t frame, bool loop);
  // The next block from the last start, or nullptr if none is ready. `wait` waits for one
  // unless nothing more will come.
  Block* take(bool wait);
  void giveBack(Block* block);
  // Nothing more will come since the last start: its last block was taken, or the file stopped
  // reading.
  bool finished() const;

 private:
  void work();
  // Fills `block` from the reader; false when the file failed before the block's first frame.
  void fill(Block& block, bool loop);

  const AudioClip* clip_;  // outlives the feed; its length may settle while it plays
  int channels_;
  std::unique_ptr<ClipStreamReader> reader_;
  std::vector<Block> blocks_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;    // the worker: a start, a free block, or the end
  std::condition_variable filled_;  // a waiting taker
  std::vector<Block*> free_;
  FixedQueue<Block*, kBlocks> ready_;
  std::uint64_t requested_ = 0;  // starts asked for
  std::uint64_t served_ = 0;     // the start the worker decodes for
  std::int64_t startFrame_ = 0;
  bool loop_ = false;
  bool done_ = true;  // the worker has nothing more to decode for the current start
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace orbitone
