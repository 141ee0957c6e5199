/*
 * Plays a streamed clip by queueing each decoded block on two OpenAL voices. play() and seek()
 * choose where decoding starts; topUp() must then be called regularly to recycle played buffers,
 * queue new blocks, apply a pending offset and start the voices. Positions use two counts: clip
 * frames, and stream frames that keep rising through loops and jumps until flush() resets them.
 * Each entry holds both, which lets a voice's offset be turned into a place in the clip.
 */
#include "platform/audio/StreamedVoiceQueue.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace orbitone {

// clip_ is declared before feed_, so it is set when the feed is built from it; it must not be
// null. The voices stay the caller's: they are emptied here but not deleted.
StreamedVoiceQueue::StreamedVoiceQueue(ClipRef clip, unsigned plainVoice, unsigned spatialVoice)
    : clip_(std::move(clip)), voices_{plainVoice, spatialVoice}, feed_(*clip_) {
  alGenBuffers(kQueuedBuffers, buffers_.data());
  freeBuffers_.assign(buffers_.begin(), buffers_.end());
  // A looping queue would replay the blocks it holds; the feed loops the clip instead.
  for (ALuint voice : voices_) alSourcei(voice, AL_LOOPING, AL_FALSE);
}

// OpenAL refuses to delete a buffer still attached to a source, so the voices are emptied first.
StreamedVoiceQueue::~StreamedVoiceQueue() {
  flush();
  alDeleteBuffers(kQueuedBuffers, buffers_.data());
}

// The positional voice answers for both, since they are started, paused and stopped together.
int StreamedVoiceQueue::voiceState() const {
  ALint state = AL_INITIAL;
  alGetSourcei(voices_[1], AL_SOURCE_STATE, &state);
  return state;
}

void StreamedVoiceQueue::flush() {
  // Stopping comes first because a playing source does not accept a buffer change. The rewind then
  // leaves the voices in AL_INITIAL, which playedStreamFrame() treats differently from AL_STOPPED.
  alSourceStopv(2, voices_);
  for (ALuint voice : voices_) alSourcei(voice, AL_BUFFER, 0);
  alSourceRewindv(2, voices_);
  for (const Entry& entry : queued_) {
    feed_.giveBack(entry.block);
    freeBuffers_.push_back(entry.buffer);
  }
  queued_.clear();
  feed_.giveBack(history_.block);
  history_ = {};
  streamNext_ = 0;
  validFrom_ = 0;
  lastQueued_ = false;
  offsetPending_ = false;
  jumpPending_ = false;
}

// Decoding starts up to kLeadFrames early, and startOffset_ records how far in playback begins.
// Frame 5000.25 starts the feed at 2952 with an offset of 2048.25; frame 100.5 starts it at 0 with
// 100.5.
void StreamedVoiceQueue::startFeed(double frame) {
  const auto length = static_cast<double>(clip_->frames());
  frame = std::clamp(frame, 0.0, std::max(length - 1.0, 0.0));
  const double whole = std::floor(frame);
  const double lead = std::min<double>(kLeadFrames, whole);
  feed_.start(static_cast<std::int64_t>(whole - lead), loop_);
  startOffset_ = lead + (frame - whole);
  primedFrame_ = frame;
  lastQueued_ = false;
}

void StreamedVoiceQueue::prime(double frame) {
  flush();
  startFeed(frame);
  offsetPending_ = true;
}

void StreamedVoiceQueue::moveTo(double frame) {
  const int state = voiceState();
  if (queued_.empty() || offsetPending_ || (state != AL_PLAYING && state != AL_PAUSED)) {
    prime(frame);
    return;
  }
  // Playing voices keep playing what they hold until the new sound is queued behind it, then
  // jump into it as a whole clip's voice jumps: a restarted voice would fade in.
  startFeed(frame);
  // Whatever is queued so far is the old sound. entryAt() refuses frames before this mark, so the
  // spectrum does not read across the jump.
  validFrom_ = streamNext_;
  jumpPending_ = true;
}

void StreamedVoiceQueue::play(double seconds, bool loop) {
  loop_ = loop;
  state_ = State::Playing;
  prime(seconds * clip_->frequency());
}

void StreamedVoiceQueue::pause() {
  if (state_ != State::Playing) return;
  alSourcePausev(2, voices_);
  state_ = State::Paused;
}

void StreamedVoiceQueue::resume() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  // With nothing queued or an offset still pending, starting is left to topUp(), which sets the
  // offset first.
  if (!queued_.empty() && !offsetPending_) alSourcePlayv(2, voices_);
}

void StreamedVoiceQueue::stop() {
  flush();
  state_ = State::Stopped;
}

void StreamedVoiceQueue::seek(double seconds) {
  if (state_ == State::Stopped) return;
  moveTo(seconds * clip_->frequency());
}

void StreamedVoiceQueue::setLoop(bool loop) {
  if (loop == loop_) return;
  if (state_ == State::Stopped || ended()) {
    loop_ = loop;
    return;
  }
  // Read before loop_ changes, because playedFrame() wraps by the current setting.
  const double frame = playedFrame();
  loop_ = loop;
  if (queued_.empty() || offsetPending_ || jumpPending_) {
    moveTo(frame);
    return;
  }
  // What is queued stays if it never ran past the clip's end; the decode goes on after it
  // under the new setting.
  const auto length = clip_->frames();
  // A block may wrap inside itself: in a looping clip of 10000 frames, one of 1000 frames from
  // 9500 ends with the clip's first 500, which must not be heard once looping is off.
  const bool wrapped = std::any_of(queued_.begin(), queued_.end(), [length](const Entry& e) {
    return e.block->firstFrame + e.block->frames > length;
  });
  if (wrapped) {
    moveTo(frame);
    return;
  }
  const Entry& last = queued_.back();
  std::int64_t next = last.block->firstFrame + last.block->frames;
  // If the clip's end was already queued, turning looping on continues at frame 0. Clearing
  // lastQueued_ below lets topUp() queue blocks again.
  if (loop && next >= length) next = 0;
  feed_.start(next, loop);
  lastQueued_ = false;
}

// AL_STOPPED alone may only mean that the queue ran dry, so the last block must have been queued
// too.
bool StreamedVoiceQueue::ended() const {
  return state_ != State::Stopped && lastQueued_ && !offsetPending_ && !jumpPending_ &&
         voiceState() == AL_STOPPED;
}

// The block just played stays as history, so samples slightly behind the queue's front can still
// be read. Its buffer is free at once because those reads use the block, not the buffer.
void StreamedVoiceQueue::retire(Entry entry) {
  feed_.giveBack(history_.block);
  history_ = entry;
  freeBuffers_.push_back(entry.buffer);
}

void StreamedVoiceQueue::unqueuePlayed() {
  ALint played[2] = {0, 0};
  for (int v = 0; v < 2; ++v) alGetSourcei(voices_[v], AL_BUFFERS_PROCESSED, &played[v]);
  // Both voices hold the same buffers; one is reused only once both have played it.
  const int both = std::min({played[0], played[1], static_cast<int>(queued_.size())});
  for (int i = 0; i < both; ++i) {
    ALuint buffer = 0;
    for (ALuint voice : voices_) alSourceUnqueueBuffers(voice, 1, &buffer);
    retire(queued_.front());
    queued_.pop_front();
  }
}

void StreamedVoiceQueue::topUp(bool wait) {
  if (state_ == State::Stopped) return;
  // Comes before queueing, so buffers just played can be refilled in the same call.
  unqueuePlayed();
  const int channels = clip_->channels();
  const ALenum format = channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
  // Some buffers stay free in play, for a jump to queue its sound behind what plays.
  const std::size_t most = jumpPending_ ? kQueuedBuffers : kQueuedBuffers - kJumpBuffers;
  while (queued_.size() < most && !freeBuffers_.empty() && !lastQueued_) {
    ClipStreamFeed::Block* block = feed_.take(wait);
    if (!block) break;
    const ALuint buffer = freeBuffers_.back();
    freeBuffers_.pop_back();
    alBufferData(buffer, format, block->samples.data(),
                 static_cast<ALsizei>(block->frames * channels * sizeof(float)),
                 clip_->frequency());
    for (ALuint voice : voices_) alSourceQueueBuffers(voice, 1, &buffer);
    queued_.push_back({block, buffer, streamNext_});
    streamNext_ += block->frames;
    if (block->last) lastQueued_ = true;
  }
  // The end can come as an empty block after one already queued.
  if (!lastQueued_ && feed_.finished()) lastQueued_ = true;
  if (queued_.empty()) return;
  if (offsetPending_) {
    for (ALuint voice : voices_) alSourcedSOFT(voice, AL_SAMPLE_OFFSET, startOffset_);
    offsetPending_ = false;
  } else if (jumpPending_ && streamNext_ > validFrom_) {
    // The mixer counts the offset from the front of its queue. With the front at stream frame
    // 10000, validFrom_ at 14000 and startOffset_ 2048.25, it is 6048.25.
    const double offset =
        static_cast<double>(validFrom_ - queued_.front().streamFirst) + startOffset_;
    for (ALuint voice : voices_) alSourcedSOFT(voice, AL_SAMPLE_OFFSET, offset);
    jumpPending_ = false;
  }
  // Started together, the voices mix their first frame in the same pass and stay aligned.
  if (state_ == State::Playing && voiceState() != AL_PLAYING) alSourcePlayv(2, voices_);
}

// While a start or jump is pending this gives the target, not where the voices still are. Voices
// that ran dry count as standing at the end of what was queued.
double StreamedVoiceQueue::playedStreamFrame() const {
  if (offsetPending_) return startOffset_;
  if (jumpPending_) return static_cast<double>(validFrom_) + startOffset_;
  const int state = voiceState();
  if (queued_.empty() || state == AL_STOPPED) return static_cast<double>(streamNext_);
  if (state == AL_INITIAL) return static_cast<double>(queued_.front().streamFirst) + startOffset_;
  ALdouble offset = 0.0;
  alGetSourcedSOFT(voices_[1], AL_SAMPLE_OFFSET, &offset);
  return static_cast<double>(queued_.front().streamFirst) + offset;
}

const StreamedVoiceQueue::Entry* StreamedVoiceQueue::entryAt(std::int64_t streamFrame) const {
  if (streamFrame < validFrom_) return nullptr;
  auto holds = [streamFrame](const Entry& entry) {
    return entry.block && streamFrame >= entry.streamFirst &&
           streamFrame < entry.streamFirst + entry.block->frames;
  };
  if (holds(history_)) return &history_;
  for (const Entry& entry : queued_)
    if (holds(entry)) return &entry;
  return nullptr;
}

double StreamedVoiceQueue::playedFrame() const {
  if (jumpPending_) return primedFrame_;
  const double at = playedStreamFrame();
  const Entry* entry = entryAt(static_cast<std::int64_t>(std::floor(at)));
  // Past every block held: where the last one played ends.
  if (!entry) entry = !queued_.empty() ? &queued_.back() : history_.block ? &history_ : nullptr;
  if (!entry) return primedFrame_;
  const auto length = static_cast<double>(clip_->frames());
  double frame = static_cast<double>(entry->block->firstFrame) +
                 (at - static_cast<double>(entry->streamFirst));
  // In a looping clip of 10000 frames, 700 frames into a block from 9500 gives 10200, which is
  // clip frame 200.
  if (frame >= length && loop_) frame -= length;
  return std::min(frame, length);
}

float StreamedVoiceQueue::streamSample(std::int64_t streamFrame, int channel) const {
  const Entry* entry = entryAt(streamFrame);
  if (!entry) return 0.0f;
  const int channels = clip_->channels();
  // Samples are interleaved: 10 frames into a stereo block, channel 1 is at index 21. Clamping
  // makes channel 1 of a mono clip read its only channel.
  return entry->block
      ->samples[static_cast<std::size_t>(streamFrame - entry->streamFirst) * channels +
                std::clamp(channel, 0, channels - 1)];
}

}  // namespace orbitone
