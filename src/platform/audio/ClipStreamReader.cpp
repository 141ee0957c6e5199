/*
 * Serves a clip's samples from its file on demand, by one of two paths chosen at construction: a
 * fallback reader that seeks by itself, or an FFmpeg session positioned with the marks of the
 * clip's map. On the FFmpeg path, seek() puts the session at or before the frame and skips
 * forward, and read() copies out of pending_, which decodeMore() refills packet by packet.
 * pendingFirst_ plus pendingOffset_ is the clip position there, so a step that drops or replaces
 * pending_ has to keep the two in line.
 */
#include "platform/audio/ClipStreamReader.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioFileSession.h"
#include "platform/audio/FallbackDecode.h"

namespace orbitone {

ClipStreamReader::ClipStreamReader(const AudioClip& clip)
    : clip_(&clip),
      map_(clip.stream()),
      channels_(std::max(clip.channels(), 1)),
      frequency_(clip.frequency()) {
  if (map_ && map_->decoder != SongDecoderKind::FFmpeg)
    fallback_ = std::make_unique<FallbackClipReader>(*map_, channels_, frequency_, &interrupted_);
}

ClipStreamReader::~ClipStreamReader() = default;

std::int64_t ClipStreamReader::position() const {
  return fallback_ ? fallback_->position() : pendingFirst_ + pendingOffset_;
}

const std::string& ClipStreamReader::error() const {
  return fallback_ ? fallback_->error() : error_;
}

bool ClipStreamReader::openFromStart() {
  session_ = std::make_unique<AudioFileSession>();
  pending_.clear();
  pendingFirst_ = 0;
  pendingOffset_ = 0;
  endOfFile_ = false;
  if (!map_) {
    error_ = "not a streamed clip";
    session_.reset();
    return false;
  }
  if (std::string error = session_->open(map_->path, map_->type, &interrupted_); !error.empty()) {
    error_ = std::move(error);
    session_.reset();
    return false;
  }
  // The output is pinned to the clip's rate and channel count, because mark frames, clip length
  // and pendingFrames() are all counted in that format.
  session_->converter().fixOutput(frequency_, channels_);
  return true;
}

// Needs an open session and a mark of at least 1, since it warms up from mark - 1. Success may
// also mean a restart at frame 0, so the caller skips forward from position() rather than assuming
// it stands at the mark.
bool ClipStreamReader::jumpToMark(std::size_t mark) {
  const ClipStreamMap::Mark& from = map_->marks[mark - 1];
  const ClipStreamMap::Mark& to = map_->marks[mark];
  AVFormatContext* format = session_->format();
  const int stream = session_->streamIndex();
  bool sought = false;
  if (!(format->iformat->flags & AVFMT_NO_BYTE_SEEK) && from.position >= 0)
    sought = av_seek_frame(format, stream, from.position, AVSEEK_FLAG_BYTE) >= 0;
  if (!sought && from.timestamp != AV_NOPTS_VALUE)
    sought = av_seek_frame(format, stream, from.timestamp, AVSEEK_FLAG_BACKWARD) >= 0;
  if (!sought) return openFromStart();
  session_->flush();
  endOfFile_ = false;
  pending_.clear();
  pendingOffset_ = 0;
  // The packets before the wanted mark only rebuild the decoder's state (an MP3 frame borrows
  // bytes from the frames before it, and overlaps their sound): their samples are dropped.
  for (;;) {
    if (interrupted_.load(std::memory_order_relaxed) || session_->readPacket() < 0)
      return openFromStart();
    AVPacket& packet = session_->packet();
    if (!session_->packetIsAudio()) {
      av_packet_unref(&packet);
      continue;
    }
    if (packet.pos == to.position) {
      pending_.clear();
      pendingFirst_ = to.frame;
      session_->decodePacket(pending_);
      av_packet_unref(&packet);
      return true;
    }
    // A packet beyond the target means the target was missed, and no frame number is known for
    // what follows; only a restart gives an exact count again.
    const bool passed = packet.pos > to.position;
    if (!passed) session_->decodePacket(pending_);
    pending_.clear();
    av_packet_unref(&packet);
    if (passed) return openFromStart();
  }
}

void ClipStreamReader::dropPending() {
  // Correct only once pending_ is used up: with pendingFirst_ at 1000 and 1152 frames all read,
  // position() is 2152 before and after. Unread frames would be skipped.
  pendingFirst_ += pendingFrames();
  pending_.clear();
  pendingOffset_ = 0;
}

bool ClipStreamReader::decodeMore() {
  if (!session_ || endOfFile_) return false;
  if (pendingOffset_ >= pendingFrames()) dropPending();
  const std::size_t before = pending_.size();
  for (;;) {
    if (interrupted_.load(std::memory_order_relaxed)) {
      error_ = "stopped";
      return false;
    }
    // As at load, a read that fails ends the sound there.
    if (session_->readPacket() < 0) {
      // The decoder and converter may still hold sound at the end, so both are emptied once;
      // endOfFile_ then makes later calls return false.
      session_->decodePacket(pending_, true);
      session_->drain(pending_);
      endOfFile_ = true;
      return pending_.size() > before;
    }
    AVPacket& packet = session_->packet();
    if (session_->packetIsAudio()) session_->decodePacket(pending_);
    av_packet_unref(&packet);
    if (pending_.size() > before) return true;
  }
}

bool ClipStreamReader::seek(std::int64_t frame) {
  frame = std::clamp<std::int64_t>(frame, 0, clip_->frames());
  if (fallback_) return fallback_->seek(frame);
  // The count may have ended since the last seek: its marks make the jump short. Reading on
  // from where this reader is stays exact under either map (both come from the same decode).
  map_ = clip_->stream();
  const auto& marks = map_ ? map_->marks : std::vector<ClipStreamMap::Mark>{};
  // The last mark at or before the frame; a jump warms up from the one before it.
  const auto after =
      std::upper_bound(marks.begin(), marks.end(), frame,
                       [](std::int64_t f, const ClipStreamMap::Mark& m) { return f < m.frame; });
  // With marks at 0, 36864 and 73728, frame 80000 gives count 3: the jump targets the third mark,
  // warms up from the second, and the loop below skips 6272 frames. With count under 2 there is no
  // earlier mark to warm up from, so decoding begins at the file's start.
  const std::size_t count = static_cast<std::size_t>(after - marks.begin());
  // Reading on is cheaper than a jump while the frame lies ahead within the current mark.
  const bool readOn = session_ && error_.empty() && frame >= position() &&
                      (count == 0 || marks[count - 1].frame <= position());
  if (!readOn) {
    error_.clear();
    const bool ok = count < 2 || !session_ ? openFromStart() && (count < 2 || jumpToMark(count - 1))
                                           : jumpToMark(count - 1);
    if (!ok) return false;
  }
  while (position() < frame) {
    const std::int64_t available = pendingFrames() - pendingOffset_;
    if (available > 0)
      pendingOffset_ += std::min(available, frame - position());
    else if (!decodeMore())
      break;
  }
  return error_.empty();
}

int ClipStreamReader::read(float* out, int frames) {
  // The fallback reader is not given the clip's length, so the request is cut here: at frame 9000
  // of 10000, 8192 asked becomes 1000.
  if (fallback_)
    return fallback_->read(
        out, static_cast<int>(std::clamp<std::int64_t>(clip_->frames() - position(), 0, frames)));
  if (!session_ && !seek(position())) return 0;
  int got = 0;
  while (got < frames) {
    const std::int64_t left = clip_->frames() - position();
    if (left <= 0) break;
    const std::int64_t available = pendingFrames() - pendingOffset_;
    if (available <= 0) {
      if (!decodeMore()) break;
      continue;
    }
    const auto take =
        static_cast<int>(std::min({available, static_cast<std::int64_t>(frames - got), left}));
    std::memcpy(out + static_cast<std::size_t>(got) * channels_,
                pending_.data() + static_cast<std::size_t>(pendingOffset_) * channels_,
                static_cast<std::size_t>(take) * channels_ * sizeof(float));
    pendingOffset_ += take;
    got += take;
  }
  return got;
}

}  // namespace orbitone
