#include "platform/audio/AudioDecoder.h"

#include "platform/audio/AudioDemuxer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/audio/AudioDecoderLog.h"
#include "platform/storage/FileSystem.h"

namespace orbitone {

namespace {

constexpr const char* kCancelled = "load cancelled";
// Decoded float samples kept in advance per byte of the file. A header's length claim is
// believed only this far: a 128 kbit/s MP3 needs about 5.5, PCM files less than one, and a
// damaged header claiming hours in a small file reserves little.
constexpr std::int64_t kReservedSamplesPerFileByte = 6;

std::string ffmpegError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

std::string cannotRead(const std::string& name, const std::string& reason) {
  return "cannot read " + name + ": " + reason;
}

std::string unsupported(const std::string& name) {
  return "unsupported audio format: " + name;
}

// "M:SS" of whole seconds; minutes go past 59 rather than add an hours field.
std::string minutesAndSeconds(double seconds) {
  const auto whole = static_cast<long long>(std::max(0.0, std::floor(seconds)));
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

int interruptWhenCancelled(void* opaque) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(opaque);
  return cancel && cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

// Converts decoded frames to interleaved float at one fixed output format. The first frame
// fixes that format; a frame of another rate, layout or sample format re-configures the
// resampler after draining what the old set-up still holds.
class FrameConverter {
 public:
  ~FrameConverter() {
    swr_free(&resampler_);
    av_channel_layout_uninit(&inLayout_);
    av_channel_layout_uninit(&outLayout_);
  }

  int outRate() const { return outRate_; }
  int outChannels() const { return outLayout_.nb_channels; }

  // Appends the frame's samples, taken to be at `rate`, to `out`; negative FFmpeg code on
  // failure.
  int append(const AVFrame& frame, int rate, std::vector<float>& out) {
    AVChannelLayout layout{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame.ch_layout.nb_channels <= 0)
      av_channel_layout_default(&layout, frame.ch_layout.nb_channels);
    else if (int rc = av_channel_layout_copy(&layout, &frame.ch_layout); rc < 0)
      return rc;
    struct Uninit {
      AVChannelLayout* l;
      ~Uninit() { av_channel_layout_uninit(l); }
    } uninit{&layout};
    if (layout.nb_channels <= 0 || rate <= 0) return AVERROR_INVALIDDATA;

    if (!resampler_ || rate != inRate_ || frame.format != inFormat_ ||
        av_channel_layout_compare(&layout, &inLayout_) != 0) {
      if (resampler_) {
        if (int rc = drain(out); rc < 0) return rc;
      }
      if (int rc = configure(layout, rate, frame.format); rc < 0) return rc;
    }
    const int maxOut = swr_get_out_samples(resampler_, frame.nb_samples);
    if (maxOut < 0) return maxOut;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(maxOut) * outChannels());
    auto* dest = reinterpret_cast<std::uint8_t*>(out.data() + start);
    const int got =
        swr_convert(resampler_, &dest, maxOut,
                    const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    out.resize(start + static_cast<std::size_t>(std::max(got, 0)) * outChannels());
    return got < 0 ? got : 0;
  }

  // Appends whatever the resampler still holds.
  int drain(std::vector<float>& out) {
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

 private:
  int configure(const AVChannelLayout& layout, int rate, int format) {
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

  SwrContext* resampler_ = nullptr;
  AVChannelLayout inLayout_{};
  AVChannelLayout outLayout_{};
  int inRate_ = 0;
  int inFormat_ = -1;
  int outRate_ = 0;
};

// Owns every FFmpeg object of one decode so each early return cleans up.
struct DecodeSession {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  FrameConverter converter;

  ~DecodeSession() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

// A stream whose header promises far more audio than the data holds has been cut short.
bool shortOfDeclared(std::int64_t decodedFrames, std::int64_t declaredFrames) {
  if (declaredFrames <= 0) return false;
  const double slack = std::max(4096.0, 0.02 * static_cast<double>(declaredFrames));
  return static_cast<double>(decodedFrames) + slack < static_cast<double>(declaredFrames);
}

bool cancelled(const std::atomic<bool>* cancel) {
  return cancel && cancel->load(std::memory_order_relaxed);
}

DecodeResult decode(const std::string& path, AudioType type, const std::string& clipName,
                    std::atomic<float>* progress, const std::atomic<bool>* cancel) {
  const std::string name = fs::fileName(path);
  DecodeSession s;
  if (!s.packet || !s.frame) throw std::bad_alloc();

  s.format = avformat_alloc_context();
  if (!s.format) throw std::bad_alloc();
  s.format->interrupt_callback.callback = interruptWhenCancelled;
  s.format->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(cancel);
  // On failure avformat_open_input frees the context itself.
  if (int rc = avformat_open_input(&s.format, path.c_str(), demuxerFor(type), nullptr); rc < 0) {
    s.format = nullptr;
    if (cancelled(cancel)) return {nullptr, kCancelled, {}};
    if (rc == AVERROR_INVALIDDATA || rc == AVERROR_DEMUXER_NOT_FOUND)
      return {nullptr, unsupported(name), {}};
    if (rc == AVERROR_EOF) return {nullptr, cannotRead(name, "the file is empty"), {}};
    return {nullptr, cannotRead(name, ffmpegError(rc)), {}};
  }
  if (int rc = avformat_find_stream_info(s.format, nullptr); rc < 0) {
    if (cancelled(cancel)) return {nullptr, kCancelled, {}};
    return {nullptr, cannotRead(name, ffmpegError(rc)), {}};
  }

  const AVCodec* decoder = nullptr;
  const int streamIndex = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (streamIndex == AVERROR_DECODER_NOT_FOUND || (streamIndex >= 0 && !decoder))
    return {nullptr, unsupported(name), {}};
  if (streamIndex < 0)
    return {nullptr,
            type == AudioType::MPEG ? cannotRead(name, "no MP3 audio in it") : unsupported(name),
            {}};
  AVStream* stream = s.format->streams[streamIndex];

  s.codec = avcodec_alloc_context3(decoder);
  if (!s.codec) throw std::bad_alloc();
  if (int rc = avcodec_parameters_to_context(s.codec, stream->codecpar); rc < 0)
    return {nullptr, cannotRead(name, ffmpegError(rc)), {}};
  // Without the stream's time base the decoder cannot trim encoder delay and padding exactly.
  s.codec->pkt_timebase = stream->time_base;
  if (int rc = avcodec_open2(s.codec, decoder, nullptr); rc < 0)
    return {nullptr, cannotRead(name, ffmpegError(rc)), {}};

  // A length the container states (a frame count in the header, the data size of a PCM file,
  // the last timestamp) tells a cut-off file; a length guessed from the bit rate does not, as
  // a variable-rate file without a frame count shows.
  const bool lengthStated = s.format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE;
  const auto declaredSeconds = [&]() -> double {
    if (stream->duration > 0 && stream->time_base.den > 0)
      return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    if (s.format->duration > 0) return static_cast<double>(s.format->duration) / AV_TIME_BASE;
    return 0.0;
  }();

  const std::int64_t fileSize = s.format->pb ? avio_size(s.format->pb) : -1;
  std::vector<float> samples;
  if (s.codec->sample_rate > 0 && s.codec->ch_layout.nb_channels > 0 && declaredSeconds > 0.0) {
    const double claimed =
        declaredSeconds * s.codec->sample_rate * std::min(s.codec->ch_layout.nb_channels, 2);
    const double believed =
        fileSize > 0 ? static_cast<double>(fileSize) * kReservedSamplesPerFileByte : 0.0;
    samples.reserve(static_cast<std::size_t>(std::min(claimed, believed)));
  }

  int goodPackets = 0;
  int badPackets = 0;
  int badSinceGood = 0;  // failures after the last packet that decoded: a damaged tail
  bool readFailed = false;

  auto receiveFrames = [&]() -> int {
    for (;;) {
      int rc = avcodec_receive_frame(s.codec, s.frame);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
      if (rc < 0) return rc;
      // The MP3 decoder labels the frame after a rate change with the rate before it (and the
      // first frame with the rate the stream probe saw last); its context holds the rate of the
      // header it just decoded.
      const int rate = s.codec->sample_rate > 0 ? s.codec->sample_rate : s.frame->sample_rate;
      rc = s.converter.append(*s.frame, rate, samples);
      av_frame_unref(s.frame);
      if (rc < 0) return rc;
    }
  };

  for (;;) {
    if (cancelled(cancel)) return {nullptr, kCancelled, {}};
    int rc = av_read_frame(s.format, s.packet);
    if (rc == AVERROR_EOF) break;
    if (rc < 0) {
      if (cancelled(cancel)) return {nullptr, kCancelled, {}};
      if (goodPackets > 0) {
        readFailed = true;
        break;
      }
      return {nullptr, cannotRead(name, ffmpegError(rc)), {}};
    }
    if (s.packet->stream_index == streamIndex) {
      rc = avcodec_send_packet(s.codec, s.packet);
      bool failed = rc < 0 && rc != AVERROR(EAGAIN);
      if (receiveFrames() < 0) failed = true;
      if (failed) {
        ++badPackets;
        ++badSinceGood;
      } else {
        ++goodPackets;
        badSinceGood = 0;
      }
      if (progress && fileSize > 0 && s.packet->pos >= 0)
        progress->store(std::clamp(static_cast<float>(s.packet->pos) / static_cast<float>(fileSize),
                                   0.0f, 0.99f),
                        std::memory_order_relaxed);
    }
    av_packet_unref(s.packet);
  }
  avcodec_send_packet(s.codec, nullptr);
  receiveFrames();
  s.converter.drain(samples);

  const int channels = s.converter.outChannels();
  const std::int64_t decodedFrames =
      channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
  if (decodedFrames == 0) {
    if (type == AudioType::MPEG && goodPackets == 0)
      return {nullptr, cannotRead(name, "no MP3 audio in it"), {}};
    return {nullptr, cannotRead(name, "no audio could be decoded"), {}};
  }
  if (badPackets > goodPackets) return {nullptr, cannotRead(name, "not a valid audio file"), {}};

  const int rate = s.converter.outRate();
  const auto declaredFrames = static_cast<std::int64_t>(declaredSeconds * rate);
  std::string warning;
  if (readFailed || badSinceGood > 0 ||
      (lengthStated && shortOfDeclared(decodedFrames, declaredFrames)))
    warning = name + " is truncated: playing " +
              minutesAndSeconds(static_cast<double>(decodedFrames) / rate);

  samples.shrink_to_fit();
  if (progress) progress->store(1.0f, std::memory_order_relaxed);
  return {std::make_shared<AudioClip>(clipName, channels, rate, std::move(samples)),
          {},
          std::move(warning)};
}

}  // namespace

DecodeResult decodeAudioFile(const std::string& path, AudioType type, const std::string& clipName,
                             std::atomic<float>* progress, const std::atomic<bool>* cancel) {
  routeMediaLibraryMessagesToLog();
  MediaLibraryMessageLimit limit;
  try {
    return decode(path, type, clipName, progress, cancel);
  } catch (const std::bad_alloc&) {
    return {nullptr, cannotRead(fs::fileName(path), "not enough memory to decode it"), {}};
  } catch (const std::exception& e) {
    return {nullptr, cannotRead(fs::fileName(path), e.what()), {}};
  } catch (...) {
    return {nullptr, cannotRead(fs::fileName(path), "the decoder failed"), {}};
  }
}

AudioType audioTypeForName(const std::string& name) {
  static const std::string kMp3 = ".mp3";
  if (name.size() < kMp3.size()) return AudioType::Unknown;
  for (std::size_t i = 0; i < kMp3.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - kMp3.size() + i])) != kMp3[i])
      return AudioType::Unknown;
  return AudioType::MPEG;
}

const AVInputFormat* demuxerFor(AudioType type) {
  switch (type) {
    case AudioType::MPEG:
      return av_find_input_format("mp3");
    case AudioType::WAV:
      return av_find_input_format("wav");
    case AudioType::OGGVORBIS:
      return av_find_input_format("ogg");
    case AudioType::AIFF:
      return av_find_input_format("aiff");
    case AudioType::Unknown:
      break;
  }
  return nullptr;
}

}  // namespace orbitone
