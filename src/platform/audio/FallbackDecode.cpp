/*
 * Decodes songs through decoders other than FFmpeg's, both at load and during playback.
 * decodeWithFallback() tries the decoder kinds picked from the file's first bytes and type, and
 * hands each opened stream to decodeStream(), which builds a clip with its samples in memory or,
 * past a length limit, one that is only counted. FallbackClipReader reopens such a counted clip
 * from its map and serves samples from a chosen frame. Both pull sound through FallbackBlocks,
 * which wraps raw float blocks in an AVFrame so that the converter can take them.
 */
#include "platform/audio/FallbackDecode.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/audio/SongProblem.h"
#include "platform/core/Log.h"
#include "platform/storage/FileSystem.h"

namespace orbitone {

namespace {

constexpr std::size_t kKindProbeBytes = 64;

bool cancelled(const std::atomic<bool>* cancel) {
  return cancel && cancel->load(std::memory_order_relaxed);
}

DecodeResult decodeStream(FallbackStream& stream, SongFile& file, const std::string& path,
                          AudioType type, SongDecoderKind kind, const std::string& clipName,
                          std::atomic<float>* progress, const std::atomic<bool>* cancel) {
  const std::string name = fs::fileName(path);
  FallbackBlocks blocks;
  std::vector<float> samples;
  std::int64_t countedFrames = 0;
  bool streaming = false;
  const double streamedSeconds = streamedSongSeconds();
  file.armReadBudget();
  while (blocks.decodeMore(stream, samples)) {
    if (cancelled(cancel)) return {nullptr, AudioFileSession::kCancelled, {}};
    file.foundSound();
    const int channels = blocks.converter().outChannels();
    const int rate = blocks.converter().outRate();
    const std::int64_t held =
        channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    // Once the held sound passes the limit, the song is streamed for good: were the limit 60
    // seconds at 44100 Hz, the first block past 2646000 frames would do it. What is held by then
    // is counted and freed, and each later block only adds its frames to countedFrames.
    if (!streaming && rate > 0 &&
        static_cast<double>(held) > streamedSeconds * static_cast<double>(rate))
      streaming = true;
    if (streaming) {
      countedFrames += held;
      samples.clear();
      samples.shrink_to_fit();
    }
    // Capped at 0.99, so that 1 is stored only after the song is known to have sound.
    if (progress && file.size() > 0)
      progress->store(std::clamp(static_cast<float>(file.tell()) / static_cast<float>(file.size()),
                                 0.0f, 0.99f),
                      std::memory_order_relaxed);
  }
  // A cancel during the last decodeMore() can end the loop without reaching the check inside it,
  // and must not pass for a finished song.
  if (cancelled(cancel)) return {nullptr, AudioFileSession::kCancelled, {}};
  blocks.converter().drain(samples);
  const int channels = blocks.converter().outChannels();
  const int rate = blocks.converter().outRate();
  const std::int64_t frames =
      countedFrames + (channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0);
  if (frames == 0) return {nullptr, songProblemText(SongProblem::NoAudio, name), {}};
  std::string warning;
  // A failure after some sound still gives a clip: 2646000 frames at 44100 Hz play as one minute,
  // with a warning.
  if (blocks.failed() || file.gaveUp())
    warning = cutShortWarning(name, static_cast<double>(frames) / rate);
  if (progress) progress->store(1.0f, std::memory_order_relaxed);
  logInfo("decoder: " + name + " is read by " + songDecoderName(kind) +
          ", as FFmpeg cannot read it");
  if (streaming) {
    auto map = std::make_shared<ClipStreamMap>();
    map->path = path;
    map->type = type;
    map->decoder = kind;
    return {std::make_shared<AudioClip>(clipName, channels, rate, frames, std::move(map)),
            {},
            std::move(warning)};
  }
  samples.shrink_to_fit();
  return {std::make_shared<AudioClip>(clipName, channels, rate, std::move(samples)),
          {},
          std::move(warning)};
}

}  // namespace

FallbackBlocks::FallbackBlocks()
    : block_(static_cast<std::size_t>(kBlockFrames) * FallbackStream::kMaxChannels),
      frame_(av_frame_alloc()) {
  if (!frame_) throw std::bad_alloc();
}

FallbackBlocks::~FallbackBlocks() {
  // The frame only ever points at block_, which it does not own.
  frame_->data[0] = nullptr;
  frame_->extended_data = frame_->data;
  av_frame_free(&frame_);
}

bool FallbackBlocks::decodeMore(FallbackStream& stream, std::vector<float>& out) {
  int channels = 0;
  int rate = 0;
  // Zero is the stream's end and a negative value a failure; both return false, and failed() tells
  // them apart. Channels and rate come anew with each read, so the frame is described again every
  // time.
  const long got = stream.read(block_.data(), kBlockFrames, channels, rate);
  if (got <= 0) {
    failed_ = got < 0;
    return false;
  }
  av_channel_layout_uninit(&frame_->ch_layout);
  av_channel_layout_default(&frame_->ch_layout, channels);
  frame_->format = AV_SAMPLE_FMT_FLT;
  frame_->sample_rate = rate;
  frame_->nb_samples = static_cast<int>(got);
  frame_->data[0] = reinterpret_cast<std::uint8_t*>(block_.data());
  frame_->extended_data = frame_->data;
  if (converter_.append(*frame_, rate, out) < 0) {
    failed_ = true;
    return false;
  }
  return true;
}

std::optional<DecodeResult> decodeWithFallback(const std::string& path, AudioType type,
                                               const std::string& clipName,
                                               std::atomic<float>* progress,
                                               const std::atomic<bool>* cancel) {
  // The probe file lives only inside the lambda, so it is gone before decoding starts; if it
  // cannot be opened, the list is empty and the result is nullopt.
  for (SongDecoderKind kind : [&] {
         SongFile probe;
         if (probe.open(path, cancel) != SongProblem::None) return std::vector<SongDecoderKind>{};
         return fallbackKindsFor(probe.head(kKindProbeBytes), type);
       }()) {
    if (cancelled(cancel)) return DecodeResult{nullptr, AudioFileSession::kCancelled, {}};
    SongFile file;
    if (file.open(path, cancel) != SongProblem::None) return std::nullopt;
    file.armReadBudget(kFallbackHeaderReadLimit);
    // Declared after file, so the stream is destroyed before the file it reads from.
    std::unique_ptr<FallbackStream> stream = openFallbackStream(kind, file);
    if (!stream) continue;
    DecodeResult result = decodeStream(*stream, file, path, type, kind, clipName, progress, cancel);
    // A result with neither a clip nor a cancel, such as one without sound, gives the next kind
    // its turn on a new SongFile.
    if (result.clip || result.error == AudioFileSession::kCancelled) return result;
  }
  return std::nullopt;
}

FallbackClipReader::FallbackClipReader(const ClipStreamMap& map, int channels, int frequency,
                                       const std::atomic<bool>* interrupted)
    : map_(map), channels_(channels), frequency_(frequency), interrupted_(interrupted) {}

bool FallbackClipReader::reopen() {
  // The stream reads from *file_, so it has to go before file_ is replaced.
  stream_.reset();
  file_ = std::make_unique<SongFile>();
  if (SongProblem problem = file_->open(map_.path, interrupted_); problem != SongProblem::None) {
    error_ = songProblemText(problem, fs::fileName(map_.path), file_->errorText());
    return false;
  }
  stream_ = openFallbackStream(map_.decoder, *file_);
  if (!stream_) {
    error_ = songProblemText(SongProblem::NoAudio, fs::fileName(map_.path));
    return false;
  }
  return true;
}

bool FallbackClipReader::seek(std::int64_t frame) {
  error_.clear();
  if (!stream_ && !reopen()) return false;
  // An open stream that refuses the seek gets one more try on a newly opened file; an error set by
  // reopen() is kept over the general one below.
  if (!stream_->seek(frame) && !(reopen() && stream_->seek(frame))) {
    if (error_.empty()) error_ = "cannot seek in " + fs::fileName(map_.path);
    return false;
  }
  // A fresh converter: what the old one held belongs before the jump.
  blocks_ = std::make_unique<FallbackBlocks>();
  blocks_->converter().fixOutput(frequency_, channels_);
  pending_.clear();
  pendingOffset_ = 0;
  position_ = frame;
  ended_ = false;
  return true;
}

int FallbackClipReader::read(float* out, int frames) {
  if (!blocks_ && !seek(position_)) return 0;
  int got = 0;
  while (got < frames) {
    const std::size_t available = pending_.size() / channels_ - pendingOffset_;
    if (available == 0) {
      if (ended_ || (interrupted_ && interrupted_->load(std::memory_order_relaxed))) break;
      pending_.clear();
      pendingOffset_ = 0;
      // At the end the drained tail lands in pending_ and the loop goes on to hand it out; ended_
      // then stops the next empty round from decoding again.
      if (!blocks_->decodeMore(*stream_, pending_)) {
        blocks_->converter().drain(pending_);
        ended_ = true;
        if (blocks_->failed())
          error_ = songProblemText(SongProblem::CutShort, fs::fileName(map_.path));
      }
      continue;
    }
    const auto take = static_cast<int>(std::min<std::size_t>(available, frames - got));
    std::memcpy(out + static_cast<std::size_t>(got) * channels_,
                pending_.data() + pendingOffset_ * channels_,
                static_cast<std::size_t>(take) * channels_ * sizeof(float));
    pendingOffset_ += take;
    got += take;
    position_ += take;
  }
  return got;
}

}  // namespace orbitone
