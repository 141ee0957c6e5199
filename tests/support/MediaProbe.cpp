/*
 * Opens media files with FFmpeg and turns them into plain values that tests can compare.
 * probeMedia works from container and packet data alone, without decoding. The three decode
 * functions each build a StreamDecoder on one stream and hand its decode method a callback, which
 * receives the frames one by one and returns false to stop. A file that cannot be opened gives
 * opened == false with an error text from probeMedia, and an empty result from the decode
 * functions.
 */
#include "support/MediaProbe.h"

#include <algorithm>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace orbitone::test {

// Returns the first match in stream order. The pointer leads into tracks, so it is valid only
// while this ProbedFile lives and its tracks stay unchanged.
const ProbedTrack* ProbedFile::find(const std::string& codec) const {
  for (const auto& t : tracks)
    if (t.codec == codec) return &t;
  return nullptr;
}

ProbedFile probeMedia(const std::string& path) {
  ProbedFile file;
  AVFormatContext* ctx = nullptr;
  // A failed open frees the context itself, so only the later exits have to close it.
  if (avformat_open_input(&ctx, path.c_str(), nullptr, nullptr) < 0) {
    file.error = "cannot open";
    return file;
  }
  if (avformat_find_stream_info(ctx, nullptr) < 0) {
    file.error = "no stream info";
    avformat_close_input(&ctx);
    return file;
  }
  file.opened = true;
  // Both start at the opposite extreme so the first packet replaces them. The values are in each
  // stream's own time base.
  std::vector<std::int64_t> first(ctx->nb_streams, std::numeric_limits<std::int64_t>::max());
  std::vector<std::int64_t> last(ctx->nb_streams, std::numeric_limits<std::int64_t>::min());
  for (unsigned i = 0; i < ctx->nb_streams; ++i) {
    const AVStream* s = ctx->streams[i];
    ProbedTrack t;
    t.codec = avcodec_get_name(s->codecpar->codec_id);
    t.width = s->codecpar->width;
    t.height = s->codecpar->height;
    if (s->avg_frame_rate.den) t.frameRate = av_q2d(s->avg_frame_rate);
    t.sampleRate = s->codecpar->sample_rate;
    t.channels = s->codecpar->ch_layout.nb_channels;
    t.bitRate = s->codecpar->bit_rate;
    // One track per stream, in stream order, so a packet's stream_index also indexes tracks, first
    // and last.
    file.tracks.push_back(t);
  }
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(ctx, packet) >= 0) {
    const int i = packet->stream_index;
    const AVStream* s = ctx->streams[i];
    ProbedTrack& t = file.tracks[i];
    const std::int64_t start = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    // Packets arrive in decoding order, which differs from presentation order when pictures are
    // reordered, so the earliest start and latest end are searched for.
    first[i] = std::min(first[i], start);
    last[i] = std::max(last[i], start + packet->duration);
    ++t.packets;
    if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && (packet->flags & AV_PKT_FLAG_KEY))
      t.keyframeTimes.push_back(static_cast<double>(start) * av_q2d(s->time_base));
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  for (unsigned i = 0; i < ctx->nb_streams; ++i) {
    // Without packets the two extremes are still in place and their difference would overflow, so
    // the duration stays 0.
    if (file.tracks[i].packets == 0) continue;
    // With a time base of 1/90000, first 0 and last 180000 give 2 seconds.
    file.tracks[i].durationSeconds =
        static_cast<double>(last[i] - first[i]) * av_q2d(ctx->streams[i]->time_base);
    std::sort(file.tracks[i].keyframeTimes.begin(), file.tracks[i].keyframeTimes.end());
  }
  avformat_close_input(&ctx);
  return file;
}

namespace {

// The best stream of one media type in a file, opened for decoding.
class StreamDecoder {
 public:
  // An early return leaves codec_ null, which opened() reports. Callers check that before using
  // codec(), seconds() or decode().
  StreamDecoder(const std::string& path, AVMediaType type) {
    if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0) return;
    avformat_find_stream_info(format_, nullptr);
    stream_ = av_find_best_stream(format_, type, -1, -1, nullptr, 0);
    if (stream_ < 0) return;
    const AVStream* stream = format_->streams[stream_];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    codec_ = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(codec_, stream->codecpar);
    codec_->pkt_timebase = stream->time_base;
    avcodec_open2(codec_, codec, nullptr);
  }
  // Both calls accept null pointers, so this also cleans up after a constructor that returned
  // early.
  ~StreamDecoder() {
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
  }
  StreamDecoder(const StreamDecoder&) = delete;
  StreamDecoder& operator=(const StreamDecoder&) = delete;

  bool opened() const { return codec_ != nullptr; }
  const AVCodecContext& codec() const { return *codec_; }
  // A decoded frame's presentation time in seconds from the stream's start.
  double seconds(const AVFrame& frame) const {
    const AVStream* stream = format_->streams[stream_];
    // Subtracting the start makes times begin near zero: timestamp 13500 with start 9000 at
    // 1/90000 is 0.05 s.
    const std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const std::int64_t at =
        frame.best_effort_timestamp == AV_NOPTS_VALUE ? frame.pts : frame.best_effort_timestamp;
    return static_cast<double>(at - start) * av_q2d(stream->time_base);
  }

  // Hands every decoded frame to `take` in order, the decoder's last ones included, until
  // `take` returns false.
  template <class Take>
  void decode(Take&& take) {
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool going = true;
    // One packet may yield no frame or several, so this takes frames until the decoder asks for
    // more input, reaches its end or take returns false.
    auto receive = [&] {
      while (going && avcodec_receive_frame(codec_, frame) >= 0) going = take(*frame);
    };
    while (going && av_read_frame(format_, packet) >= 0) {
      if (packet->stream_index == stream_ && avcodec_send_packet(codec_, packet) >= 0) receive();
      av_packet_unref(packet);
    }
    if (going) {
      // A null packet switches the decoder to draining, which releases the frames it still holds
      // back. This is skipped when take has already stopped the run.
      avcodec_send_packet(codec_, nullptr);
      receive();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
  }

 private:
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  int stream_ = -1;
};

}  // namespace

// channels and sampleRate are written only when the file opens; otherwise they keep the caller's
// values.
std::vector<float> decodeAudio(const std::string& path, int* channels, int* sampleRate) {
  std::vector<float> out;
  StreamDecoder decoder(path, AVMEDIA_TYPE_AUDIO);
  if (!decoder.opened()) return out;
  *channels = decoder.codec().ch_layout.nb_channels;
  *sampleRate = decoder.codec().sample_rate;
  decoder.decode([&](const AVFrame& frame) {
    const int ch = frame.ch_layout.nb_channels;
    for (int s = 0; s < frame.nb_samples; ++s)
      for (int c = 0; c < ch; ++c) {
        // Planar float has one array per channel, reached through extended_data because data holds
        // only eight pointers. 16-bit samples are interleaved in data[0] and scaled to -1..1, so
        // -16384 becomes -0.5.
        if (frame.format == AV_SAMPLE_FMT_FLTP)
          out.push_back(reinterpret_cast<const float*>(frame.extended_data[c])[s]);
        else if (frame.format == AV_SAMPLE_FMT_S16)
          out.push_back(reinterpret_cast<const int16_t*>(frame.data[0])[s * ch + c] / 32768.0f);
      }
    return true;
  });
  return out;
}

std::vector<std::uint8_t> decodeVideoFrame(const std::string& path, int index, int* width,
                                           int* height) {
  std::vector<std::uint8_t> out;
  StreamDecoder decoder(path, AVMEDIA_TYPE_VIDEO);
  if (!decoder.opened()) return out;
  int seen = 0;
  decoder.decode([&](const AVFrame& frame) {
    if (seen++ != index) return true;
    *width = frame.width;
    *height = frame.height;
    out.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
    // Source and target sizes are equal, so only the pixel format changes.
    SwsContext* sws = sws_getContext(
        frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
        frame.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    uint8_t* planes[1] = {out.data()};
    const int strides[1] = {frame.width * 4};
    sws_scale(sws, frame.data, frame.linesize, 0, frame.height, planes, strides);
    sws_freeContext(sws);
    // False once the picture is stored, which ends decoding early.
    return out.empty();
  });
  return out;
}

std::vector<FrameLuma> decodeFrameLumas(const std::string& path) {
  std::vector<FrameLuma> out;
  StreamDecoder decoder(path, AVMEDIA_TYPE_VIDEO);
  if (!decoder.opened()) return out;
  decoder.decode([&](const AVFrame& frame) {
    double sum = 0.0;
    long count = 0;
    // Rows are linesize[0] bytes apart, which may exceed the width because of padding. A 64x48
    // picture gives 16 * 12 = 192 samples.
    for (int y = 0; y < frame.height; y += 4)
      for (int x = 0; x < frame.width; x += 4, ++count)
        sum += frame.data[0][static_cast<std::size_t>(y) * frame.linesize[0] + x];
    out.push_back({decoder.seconds(frame), count ? sum / count : 0.0});
    return true;
  });
  return out;
}

}  // namespace orbitone::test
