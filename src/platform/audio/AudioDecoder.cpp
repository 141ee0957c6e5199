#include "platform/audio/AudioDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <vector>

namespace orbitone {

namespace {

std::string ffmpegError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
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

int interruptWhenCancelled(void* opaque) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(opaque);
  return cancel && cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

// Owns every FFmpeg object of one decode so each early return cleans up.
struct DecodeSession {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  AVChannelLayout outLayout{};

  ~DecodeSession() {
    av_channel_layout_uninit(&outLayout);
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resampler);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

// A stream whose header promises far more audio than the data holds has been cut short.
bool looksTruncated(std::int64_t decodedFrames, std::int64_t declaredFrames) {
  if (declaredFrames <= 0) return false;
  const double slack = std::max(4096.0, 0.02 * static_cast<double>(declaredFrames));
  return static_cast<double>(decodedFrames) + slack < static_cast<double>(declaredFrames);
}

}  // namespace

DecodeResult decodeAudioFile(const std::string& path, AudioType type, const std::string& clipName,
                             std::atomic<float>* progress, const std::atomic<bool>* cancel) {
  DecodeSession s;
  if (!s.packet || !s.frame) return {nullptr, "out of memory"};

  s.format = avformat_alloc_context();
  if (!s.format) return {nullptr, "out of memory"};
  s.format->interrupt_callback.callback = interruptWhenCancelled;
  s.format->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(cancel);
  const AVInputFormat* demuxer = demuxerFor(type);
  // On failure avformat_open_input frees the context itself.
  if (int rc = avformat_open_input(&s.format, path.c_str(), demuxer, nullptr); rc < 0) {
    s.format = nullptr;
    return {nullptr, "cannot open " + path + ": " + ffmpegError(rc)};
  }
  if (int rc = avformat_find_stream_info(s.format, nullptr); rc < 0)
    return {nullptr, "cannot read stream info of " + path + ": " + ffmpegError(rc)};

  const AVCodec* decoder = nullptr;
  const int streamIndex = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (streamIndex < 0 || !decoder) return {nullptr, "no audio stream in " + path};
  AVStream* stream = s.format->streams[streamIndex];

  s.codec = avcodec_alloc_context3(decoder);
  if (!s.codec) return {nullptr, "out of memory"};
  if (int rc = avcodec_parameters_to_context(s.codec, stream->codecpar); rc < 0)
    return {nullptr, "bad codec parameters in " + path + ": " + ffmpegError(rc)};
  // Without the stream's time base the decoder cannot trim encoder delay and padding exactly.
  s.codec->pkt_timebase = stream->time_base;
  if (int rc = avcodec_open2(s.codec, decoder, nullptr); rc < 0)
    return {nullptr, "cannot open decoder for " + path + ": " + ffmpegError(rc)};

  const int rate = s.codec->sample_rate;
  const int inChannels = s.codec->ch_layout.nb_channels;
  if (rate <= 0 || inChannels <= 0) return {nullptr, "no usable audio format in " + path};
  const int outChannels = std::min(inChannels, 2);
  av_channel_layout_default(&s.outLayout, outChannels);
  if (s.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&s.codec->ch_layout, inChannels);
  if (swr_alloc_set_opts2(&s.resampler, &s.outLayout, AV_SAMPLE_FMT_FLT, rate, &s.codec->ch_layout,
                          s.codec->sample_fmt, rate, 0, nullptr) < 0 ||
      swr_init(s.resampler) < 0)
    return {nullptr, "cannot convert the samples of " + path};

  std::int64_t declaredFrames = 0;
  if (stream->duration > 0 && stream->time_base.den > 0)
    declaredFrames = av_rescale_q(stream->duration, stream->time_base, AVRational{1, rate});
  else if (s.format->duration > 0)
    declaredFrames = av_rescale(s.format->duration, rate, AV_TIME_BASE);

  std::vector<float> samples;
  const std::int64_t fileSize = s.format->pb ? avio_size(s.format->pb) : -1;
  // The header's length is only a hint: a short file may claim hours. No codec here yields
  // more than a few dozen frames per byte, so the reservation stays within what the file holds.
  constexpr std::int64_t kMaxFramesPerByte = 64;
  const std::int64_t plausibleFrames =
      fileSize > 0 ? fileSize * kMaxFramesPerByte : std::int64_t{rate} * 600;
  const std::int64_t reserveFrames = std::min(declaredFrames, plausibleFrames);
  if (reserveFrames > 0 && reserveFrames < (std::int64_t{1} << 31))
    samples.reserve(static_cast<std::size_t>(reserveFrames) * outChannels + 8192);
  int goodPackets = 0;
  int badPackets = 0;

  // What the resampler was set up for. A damaged or odd stream can change channels, rate or
  // sample format mid-way; the resampler then reads planes the frame does not have.
  int inRate = rate;
  AVSampleFormat inFormat = s.codec->sample_fmt;
  int inChannelCount = s.codec->ch_layout.nb_channels;
  auto flushResampler = [&] {
    for (;;) {
      const std::size_t start = samples.size();
      samples.resize(start + 4096 * static_cast<std::size_t>(outChannels));
      auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + start);
      const int got = swr_convert(s.resampler, &out, 4096, nullptr, 0);
      samples.resize(start + static_cast<std::size_t>(std::max(got, 0)) * outChannels);
      if (got <= 0) return;
    }
  };
  auto followFrameFormat = [&]() -> bool {
    const AVFrame& f = *s.frame;
    const auto format = static_cast<AVSampleFormat>(f.format);
    if (f.sample_rate == inRate && format == inFormat && f.ch_layout.nb_channels == inChannelCount)
      return true;
    if (f.sample_rate <= 0 || f.ch_layout.nb_channels <= 0 || format == AV_SAMPLE_FMT_NONE)
      return false;
    flushResampler();
    AVChannelLayout inLayout{};
    if (f.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&inLayout, f.ch_layout.nb_channels);
    else if (av_channel_layout_copy(&inLayout, &f.ch_layout) < 0)
      return false;
    // The clip keeps the stream's first rate: later audio at another rate is converted to it.
    const bool ok = swr_alloc_set_opts2(&s.resampler, &s.outLayout, AV_SAMPLE_FMT_FLT, rate,
                                        &inLayout, format, f.sample_rate, 0, nullptr) >= 0 &&
                    swr_init(s.resampler) >= 0;
    av_channel_layout_uninit(&inLayout);
    if (!ok) return false;
    inRate = f.sample_rate;
    inFormat = format;
    inChannelCount = f.ch_layout.nb_channels;
    return true;
  };

  auto drainFrames = [&]() -> int {
    for (;;) {
      int rc = avcodec_receive_frame(s.codec, s.frame);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
      if (rc < 0) return rc;
      if (!followFrameFormat()) {
        av_frame_unref(s.frame);
        return AVERROR_INVALIDDATA;
      }
      const int maxOut = swr_get_out_samples(s.resampler, s.frame->nb_samples);
      const std::size_t start = samples.size();
      samples.resize(start + static_cast<std::size_t>(maxOut) * outChannels);
      auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + start);
      const int got = swr_convert(s.resampler, &out, maxOut,
                                  const_cast<const std::uint8_t**>(s.frame->extended_data),
                                  s.frame->nb_samples);
      av_frame_unref(s.frame);
      if (got < 0) return got;
      samples.resize(start + static_cast<std::size_t>(got) * outChannels);
    }
  };

  for (;;) {
    if (cancel && cancel->load(std::memory_order_relaxed)) return {nullptr, "load cancelled"};
    int rc = av_read_frame(s.format, s.packet);
    if (rc == AVERROR_EOF) break;
    if (rc < 0) {
      if (cancel && cancel->load(std::memory_order_relaxed)) return {nullptr, "load cancelled"};
      // A read error past some good audio is a damaged tail; the truncation check decides.
      if (goodPackets > 0) break;
      return {nullptr, "cannot read " + path + ": " + ffmpegError(rc)};
    }
    if (s.packet->stream_index == streamIndex) {
      rc = avcodec_send_packet(s.codec, s.packet);
      if (rc < 0 && rc != AVERROR(EAGAIN)) {
        ++badPackets;
      } else {
        ++goodPackets;
      }
      if (drainFrames() < 0) ++badPackets;
      if (progress && fileSize > 0 && s.packet->pos >= 0)
        progress->store(std::clamp(static_cast<float>(s.packet->pos) / fileSize, 0.0f, 0.99f),
                        std::memory_order_relaxed);
    }
    av_packet_unref(s.packet);
  }
  avcodec_send_packet(s.codec, nullptr);
  drainFrames();
  flushResampler();  // whatever the resampler still holds

  const auto decodedFrames = static_cast<std::int64_t>(samples.size()) / outChannels;
  if (decodedFrames == 0) return {nullptr, "no audio could be decoded from " + path};
  if (badPackets > goodPackets) return {nullptr, "not a valid audio file: " + path};
  if (looksTruncated(decodedFrames, declaredFrames)) return {nullptr, "file is truncated: " + path};

  samples.shrink_to_fit();
  if (progress) progress->store(1.0f, std::memory_order_relaxed);
  return {std::make_shared<AudioClip>(clipName, outChannels, rate, std::move(samples)), {}};
}

}  // namespace orbitone
