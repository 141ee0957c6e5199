/*
 * Opens a song file through FFmpeg and turns its packets into interleaved float samples.
 * AudioFileSession::open() runs openFile(), which goes from the file's reader to the demuxer, the
 * stream choice and the decoder; a failure on that path comes back as a SongProblem that
 * describe() puts into words. Afterwards the caller alternates readPacket() and decodePacket(),
 * and each decoded frame passes through FrameConverter, which keeps one output format even if the
 * input changes mid-file. The session and the interrupt callback watch the same cancel flag, so it
 * must outlive the reads.
 */
#include "platform/audio/AudioFileSession.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>

#include "platform/audio/AudioDemuxer.h"
#include "platform/core/Log.h"
#include "platform/storage/FileSystem.h"

namespace orbitone {

namespace {

std::string ffmpegError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Enough of a file's start for the library to tell its kind.
constexpr std::size_t kContentProbeBytes = 64 * 1024;

enum class ContentKind { Unknown, Mp3, OtherAudio };

// What a file named .mp3 really holds, judged from its first bytes alone (its name would sway
// the library's guess).
ContentKind contentKind(const std::string& head) {
  // A leading ID3 tag settles it without asking the library: a tag with a large picture can fill
  // all the probed bytes and leave no sound frame to judge.
  if (head.rfind("ID3", 0) == 0) return ContentKind::Mp3;
  // FFmpeg's probing may read past the data, so it requires AVPROBE_PADDING_SIZE zero bytes after
  // it; buf_size below leaves them out.
  std::vector<std::uint8_t> padded(head.begin(), head.end());
  padded.resize(head.size() + AVPROBE_PADDING_SIZE, 0);
  AVProbeData probe{};
  probe.filename = "";
  probe.buf = padded.data();
  probe.buf_size = static_cast<int>(head.size());
  int score = 0;
  const AVInputFormat* format = av_probe_input_format3(&probe, 1, &score);
  // The top score is 100, so a guess scoring 24 counts as Unknown and one scoring 25 is believed.
  if (!format || score < AVPROBE_SCORE_MAX / 4) return ContentKind::Unknown;
  return std::string(format->name) == "mp3" ? ContentKind::Mp3 : ContentKind::OtherAudio;
}

// FFmpeg polls this during blocking work and gives up once it returns non-zero. A null flag means
// the load cannot be cancelled.
int interruptWhenCancelled(void* opaque) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(opaque);
  return cancel && cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

bool cancelled(const std::atomic<bool>* cancel) {
  return cancel && cancel->load(std::memory_order_relaxed);
}

}  // namespace

FrameConverter::~FrameConverter() {
  swr_free(&resampler_);
  av_channel_layout_uninit(&inLayout_);
  av_channel_layout_uninit(&outLayout_);
}

// A non-zero outRate_ is what tells configure() that the output format is settled, so the first
// frame no longer chooses it.
void FrameConverter::fixOutput(int rate, int channels) {
  outRate_ = rate;
  av_channel_layout_uninit(&outLayout_);
  av_channel_layout_default(&outLayout_, channels);
}

// With the resampler gone, the next append() has to configure a new one; outRate_ and outLayout_
// stay, so the samples after a seek match those before it.
void FrameConverter::reset() {
  swr_free(&resampler_);
  av_channel_layout_uninit(&inLayout_);
  inRate_ = 0;
  inFormat_ = -1;
}

int FrameConverter::append(const AVFrame& frame, int rate, std::vector<float>& out) {
  AVChannelLayout layout{};
  // Some files give only a channel count without saying which speaker each channel is for; the
  // usual layout for that count is assumed, such as stereo for 2.
  if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame.ch_layout.nb_channels <= 0)
    av_channel_layout_default(&layout, frame.ch_layout.nb_channels);
  else if (int rc = av_channel_layout_copy(&layout, &frame.ch_layout); rc < 0)
    return rc;
  // A layout can own allocated memory, so it is released on every return below.
  struct Uninit {
    AVChannelLayout* l;
    ~Uninit() { av_channel_layout_uninit(l); }
  } uninit{&layout};
  if (layout.nb_channels <= 0 || rate <= 0) return AVERROR_INVALIDDATA;

  if (!resampler_ || rate != inRate_ || frame.format != inFormat_ ||
      av_channel_layout_compare(&layout, &inLayout_) != 0) {
    // configure() frees the old resampler along with its tail. Draining first puts that tail into
    // `out` ahead of the new frame's samples, which keeps them in playing order.
    if (resampler_) {
      if (int rc = drain(out); rc < 0) return rc;
    }
    if (int rc = configure(layout, rate, frame.format); rc < 0) return rc;
  }
  // This is an upper bound that includes samples held back from earlier frames. If it is 1200 for
  // stereo and 1100 arrive, `out` grows by 2400 floats and is then cut to 2200 new ones; on an
  // error it returns to its old length.
  const int maxOut = swr_get_out_samples(resampler_, frame.nb_samples);
  if (maxOut < 0) return maxOut;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(maxOut) * outChannels());
  auto* dest = reinterpret_cast<std::uint8_t*>(out.data() + start);
  const int got =
      swr_convert(resampler_, &dest, maxOut, const_cast<const std::uint8_t**>(frame.extended_data),
                  frame.nb_samples);
  out.resize(start + static_cast<std::size_t>(std::max(got, 0)) * outChannels());
  return got < 0 ? got : 0;
}

// A null input makes the resampler give up what it holds, at most 4096 frames a turn, until a turn
// yields nothing: 5000 held frames come out as 4096, 904 and 0.
int FrameConverter::drain(std::vector<float>& out) {
  if (!resampler_) return 0;
  for (;;) {
    const std::size_t start = out.size();
    out.resize(start + 4096 * static_cast<std::size_t>(outChannels()));
    auto* dest = reinterpret_cast<std::uint8_t*>(out.data() + start);
    const int got = swr_convert(resampler_, &dest, 4096, nullptr, 0);
    out.resize(start + static_cast<std::size_t>(std::max(got, 0)) * outChannels());
    if (got < 0) return got;
    if (got == 0) return 0;
  }
}

int FrameConverter::configure(const AVChannelLayout& layout, int rate, int format) {
  // The first frame decides the output unless fixOutput() did: its rate is kept and its channels
  // are capped at two, so 44100 Hz with six channels becomes 44100 Hz stereo while mono stays
  // mono.
  if (outRate_ == 0) {
    outRate_ = rate;
    av_channel_layout_default(&outLayout_, std::min(layout.nb_channels, 2));
  }
  swr_free(&resampler_);
  av_channel_layout_uninit(&inLayout_);
  if (int rc = av_channel_layout_copy(&inLayout_, &layout); rc < 0) return rc;
  inRate_ = rate;
  inFormat_ = format;
  if (int rc =
          swr_alloc_set_opts2(&resampler_, &outLayout_, AV_SAMPLE_FMT_FLT, outRate_, &inLayout_,
                              static_cast<AVSampleFormat>(format), rate, 0, nullptr);
      rc < 0)
    return rc;
  return swr_init(resampler_);
}

AudioFileSession::AudioFileSession() : packet_(av_packet_alloc()), frame_(av_frame_alloc()) {
  // A constructor that throws never reaches its destructor, so whichever allocation succeeded is
  // freed here; both free calls accept null.
  if (!packet_ || !frame_) {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    throw std::bad_alloc();
  }
}

AudioFileSession::~AudioFileSession() {
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&codec_);
  avformat_close_input(&format_);
}

std::string AudioFileSession::open(const std::string& path, AudioType type,
                                   const std::atomic<bool>* cancel) {
  // These are stored before openFile() because noSoundReason() and describe() read them when the
  // opening fails.
  name_ = fs::fileName(path);
  type_ = type;
  cancel_ = cancel;
  problem_ = openFile(path, type);
  // Reads cut short by the cancel can look like an empty or damaged file, or one without audio:
  // whatever failed, say what really happened.
  if (problem_ != SongProblem::None && cancelled(cancel)) problem_ = SongProblem::Cancelled;
  if (problem_ == SongProblem::None) return {};
  if (problem_ != SongProblem::Cancelled)
    logDebug("decoder: " + name_ + ": " + describe(problem_) + " (" + libraryDetail_ + ")");
  return describe(problem_);
}

// The detail depends on the cause: the file's own text for a failed opening, the read's errno for
// CannotRead, and otherwise detail_, which openFile() fills with a codec name.
std::string AudioFileSession::describe(SongProblem problem) const {
  if (problem == SongProblem::Cancelled) return kCancelled;
  std::string detail = detail_;
  if (problem == SongProblem::CannotOpen || problem == SongProblem::Gone ||
      problem == SongProblem::PermissionDenied)
    detail = file_.errorText();
  if (problem == SongProblem::CannotRead) detail = plainErrnoText(file_.readErrorNumber());
  return songProblemText(problem, name_, detail);
}

SongProblem AudioFileSession::openFile(const std::string& path, AudioType type) {
  if (SongProblem problem = file_.open(path, cancel_); problem != SongProblem::None) return problem;
  format_ = avformat_alloc_context();
  if (!format_) throw std::bad_alloc();
  format_->interrupt_callback.callback = interruptWhenCancelled;
  format_->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(cancel_);
  format_->pb = file_.io();
  // Marks the reader as the caller's, so FFmpeg leaves it alone when it closes the context.
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  opening_ = true;

  const AVInputFormat* demuxer = demuxerFor(type);
  if (!demuxer) {
    // Reached when the type names no demuxer: the library then picks one from the content and the
    // path.
    if (int rc = av_probe_input_buffer2(format_->pb, &demuxer, path.c_str(), nullptr, 0, 0);
        rc < 0) {
      libraryDetail_ = ffmpegError(rc);
      return noSoundReason();
    }
  }
  // On failure avformat_open_input frees the context itself (but not our reader).
  if (int rc = avformat_open_input(&format_, path.c_str(), demuxer, nullptr); rc < 0) {
    format_ = nullptr;
    libraryDetail_ = ffmpegError(rc);
    return noSoundReason();
  }
  // From here on every read should lead to sound before long; a header, however large, may not.
  file_.armReadBudget();
  if (int rc = avformat_find_stream_info(format_, nullptr); rc < 0) {
    libraryDetail_ = ffmpegError(rc);
    return noSoundReason();
  }

  const AVCodec* decoder = nullptr;
  streamIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (streamIndex_ == AVERROR_DECODER_NOT_FOUND || (streamIndex_ >= 0 && !decoder)) {
    // Searches again without asking for a decoder, just to learn the codec's name for the message.
    const int any = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (any >= 0) detail_ = avcodec_get_name(format_->streams[any]->codecpar->codec_id);
    libraryDetail_ = "no decoder";
    return SongProblem::NoDecoder;
  }
  if (streamIndex_ < 0) {
    libraryDetail_ = "no audio stream";
    return noSoundReason();
  }
  AVStream* audio = format_->streams[streamIndex_];

  codec_ = avcodec_alloc_context3(decoder);
  if (!codec_) throw std::bad_alloc();
  if (int rc = avcodec_parameters_to_context(codec_, audio->codecpar); rc < 0) {
    libraryDetail_ = ffmpegError(rc);
    return noSoundReason();
  }
  // Without the stream's time base the decoder cannot trim encoder delay and padding exactly.
  codec_->pkt_timebase = audio->time_base;
  if (int rc = avcodec_open2(codec_, decoder, nullptr); rc < 0) {
    libraryDetail_ = ffmpegError(rc);
    return noSoundReason();
  }
  opening_ = false;
  file_.foundSound();
  return SongProblem::None;
}

// The checks run from the surest cause to the vaguest: a cancel, a failed read, the content
// itself, and last how far reading got. A failed read has to come before the content, since it can
// leave too little of the file to judge.
SongProblem AudioFileSession::noSoundReason() const {
  if (cancelled(cancel_)) return SongProblem::Cancelled;
  if (file_.readFailed() && file_.readErrorNumber() != ECANCELED) {
    const SongProblem problem = songProblemForErrno(file_.readErrorNumber());
    return problem == SongProblem::Gone ? problem : SongProblem::CannotRead;
  }
  // Judged by content alone: a name ending ".flac" makes the library try its FLAC reader on
  // anything, which says nothing of what the file holds.
  const std::string head = file_.head(kContentProbeBytes);
  const ContentKind kind = contentKind(head);
  // A FLAC file opened as MPEG ends here; for other types a mismatch is not reported as such.
  if (type_ == AudioType::MPEG && kind == ContentKind::OtherAudio) return SongProblem::NotMp3;
  // all_of is true for an empty range, so an empty head gives NoAudio just as one of zeros does,
  // while a text file gives NotAudio.
  if (kind == ContentKind::Unknown)
    return std::all_of(head.begin(), head.end(), [](char c) { return c == 0; })
               ? SongProblem::NoAudio
               : SongProblem::NotAudio;
  if (file_.gaveUp()) return SongProblem::NoAudio;
  // Running out of file while still in the header means the file is truncated; the same end after
  // opening only means no sound was found.
  if (opening_ && file_.reachedEnd()) return SongProblem::CutShort;
  return SongProblem::NoAudio;
}

int AudioFileSession::receiveFrames(std::vector<float>& out) {
  for (;;) {
    int rc = avcodec_receive_frame(codec_, frame_);
    // Both codes are normal ends: the decoder wants another packet, or it has given its last
    // frame.
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
    if (rc < 0) return rc;
    // The MP3 decoder labels the frame after a rate change with the rate before it (and the
    // first frame with the rate the stream probe saw last); its context holds the rate of the
    // header it just decoded.
    const int rate = codec_->sample_rate > 0 ? codec_->sample_rate : frame_->sample_rate;
    rc = converter_.append(*frame_, rate, out);
    av_frame_unref(frame_);
    if (rc < 0) return rc;
  }
}

bool AudioFileSession::decodePacket(std::vector<float>& out, bool endOfStream) {
  const int rc = avcodec_send_packet(codec_, endOfStream ? nullptr : packet_);
  bool failed = rc < 0 && rc != AVERROR(EAGAIN);
  // Frames are collected even when the packet was refused, as the decoder may still hold sound
  // from earlier ones.
  if (receiveFrames(out) < 0) failed = true;
  // Whoever reads the file (the load, the probe, a streaming reader) found sound: the budget
  // for reading without it starts again.
  if (!failed) file_.foundSound();
  return !failed;
}

// Needs a successful open(). Flushing also lets a decoder that was sent the end of the stream
// accept packets again.
void AudioFileSession::flush() {
  avcodec_flush_buffers(codec_);
  converter_.reset();
}

}  // namespace orbitone
