#pragma once
// The two voices of a source playing a streamed clip: blocks decoded ahead by a feed go to
// mixer buffers queued on both voices alike, so the plain and the positional voice play the
// same samples in lock step. Kept on the main thread (the mixer takes queued buffers itself);
// the caller makes the engine's context current before each call.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipStreamFeed.h"
#include "platform/core/FixedQueue.h"

namespace orbitone {

class StreamedVoiceQueue {
 public:
  // Mixer buffers queued at most: about three seconds ahead at 44.1 kHz.
  static constexpr int kQueuedBuffers = 16;
  // Frames decoded before a start point: the spectrum reads the sound before the play position.
  static constexpr int kLeadFrames = 2048;
  // Buffers left free while playing, for a jump's first blocks.
  static constexpr int kJumpBuffers = 4;

  StreamedVoiceQueue(ClipRef clip, unsigned plainVoice, unsigned spatialVoice);
  ~StreamedVoiceQueue();
  StreamedVoiceQueue(const StreamedVoiceQueue&) = delete;
  StreamedVoiceQueue& operator=(const StreamedVoiceQueue&) = delete;

  // Plays from `seconds` (a sample frame and the fraction of one, as the mixer takes an offset
  // in seconds); the voices start once their first blocks are queued.
  void play(double seconds, bool loop);
  void pause();
  void resume();
  void stop();
  // Moves to `seconds`, playing or paused as before.
  void seek(double seconds);
  void setLoop(bool loop);

  bool active() const { return state_ != State::Stopped; }
  bool paused() const { return state_ == State::Paused; }
  // The clip's end was played (not looping).
  bool ended() const;
  // Where the voices play, in clip frames (with the fraction of one).
  double playedFrame() const;

  // Once a frame: takes back what both voices played and queues what the feed has decoded,
  // and starts voices that ran dry. `wait` (an offline mix) waits for the decode to fill the
  // queue instead.
  void topUp(bool wait);

  // For the spectrum: where the voices play on the queue's own count of frames since the last
  // start, and a sample at such a place (0 where none is held).
  double playedStreamFrame() const;
  float streamSample(std::int64_t streamFrame, int channel) const;

 private:
  enum class State { Stopped, Playing, Paused };
  struct Entry {
    ClipStreamFeed::Block* block = nullptr;
    unsigned buffer = 0;
    std::int64_t streamFirst = 0;
  };

  int voiceState() const;
  const Entry* entryAt(std::int64_t streamFrame) const;
  // Stops both voices, takes every buffer off them and gives their blocks back.
  void flush();
  // Stops both voices and decodes from `frame` (the voices start once it is queued).
  void prime(double frame);
  // Goes to `frame` as the voices stand: playing or paused ones jump, others are primed.
  void moveTo(double frame);
  void startFeed(double frame);
  void unqueuePlayed();
  void retire(Entry entry);

  ClipRef clip_;
  unsigned voices_[2];
  ClipStreamFeed feed_;
  std::vector<unsigned> freeBuffers_;
  std::array<unsigned, kQueuedBuffers> buffers_{};
  FixedQueue<Entry, kQueuedBuffers> queued_;
  Entry history_;  // the block played before the queue's first
  std::int64_t streamNext_ = 0;
  std::int64_t validFrom_ = 0;  // stream frames before this belong to sound jumped away from
  State state_ = State::Stopped;
  bool loop_ = false;
  bool lastQueued_ = false;
  bool offsetPending_ = false;  // primed: the voices start at startOffset_ once queued
  bool jumpPending_ = false;    // the voices jump to validFrom_ + startOffset_ once queued
  double startOffset_ = 0.0;    // within the first block: lead frames and the fraction
  double primedFrame_ = 0.0;    // the clip frame played from
};

}  // namespace orbitone
