#include "support/MediaProbe.h"

#include <algorithm>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace orbitone::test {

const ProbedTrack* ProbedFile::find(const std::string& codec) const {
  for (const auto& t : tracks)
    if (t.codec == codec) return &t;
  return nullptr;
}

ProbedFile probeMedia(const std::string& path) {
  ProbedFile file;
  AVFormatContext* ctx = nullptr;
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
    file.tracks.push_back(t);
  }
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(ctx, packet) >= 0) {
    const int i = packet->stream_index;
    const AVStream* s = ctx->streams[i];
    ProbedTrack& t = file.tracks[i];
    const std::int64_t start = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    first[i] = std::min(first[i], start);
    last[i] = std::max(last[i], start + packet->duration);
    ++t.packets;
    if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && (packet->flags & AV_PKT_FLAG_KEY))
      t.keyframeTimes.push_back(static_cast<double>(start) * av_q2d(s->time_base));
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  for (unsigned i = 0; i < ctx->nb_streams; ++i) {
    if (file.tracks[i].packets == 0) continue;
    file.tracks[i].durationSeconds =
        static_cast<double>(last[i] - first[i]) * av_q2d(ctx->streams[i]->time_base);
    std::sort(file.tracks[i].keyframeTimes.begin(), file.tracks[i].keyframeTimes.end());
  }
  avformat_close_input(&ctx);
  return file;
}

std::vector<float> decodeAudio(const std::string& path, int* channels, int* sampleRate) {
  std::vector<float> out;
  AVFormatContext* ctx = nullptr;
  if (avformat_open_input(&ctx, path.c_str(), nullptr, nullptr) < 0) return out;
  avformat_find_stream_info(ctx, nullptr);
  const int index = av_find_best_stream(ctx, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (index < 0) {
    avformat_close_input(&ctx);
    return out;
  }
  const AVStream* stream = ctx->streams[index];
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  AVCodecContext* dec = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(dec, stream->codecpar);
  dec->pkt_timebase = stream->time_base;
  avcodec_open2(dec, codec, nullptr);
  *channels = dec->ch_layout.nb_channels;
  *sampleRate = dec->sample_rate;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  auto take = [&] {
    while (avcodec_receive_frame(dec, frame) >= 0) {
      const int ch = frame->ch_layout.nb_channels;
      for (int s = 0; s < frame->nb_samples; ++s)
        for (int c = 0; c < ch; ++c) {
          if (frame->format == AV_SAMPLE_FMT_FLTP)
            out.push_back(reinterpret_cast<const float*>(frame->extended_data[c])[s]);
          else if (frame->format == AV_SAMPLE_FMT_S16)
            out.push_back(reinterpret_cast<const int16_t*>(frame->data[0])[s * ch + c] / 32768.0f);
        }
    }
  };
  while (av_read_frame(ctx, packet) >= 0) {
    if (packet->stream_index == index && avcodec_send_packet(dec, packet) >= 0) take();
    av_packet_unref(packet);
  }
  avcodec_send_packet(dec, nullptr);
  take();
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&dec);
  avformat_close_input(&ctx);
  return out;
}

std::vector<std::uint8_t> decodeVideoFrame(const std::string& path, int index, int* width,
                                           int* height) {
  std::vector<std::uint8_t> out;
  AVFormatContext* ctx = nullptr;
  if (avformat_open_input(&ctx, path.c_str(), nullptr, nullptr) < 0) return out;
  avformat_find_stream_info(ctx, nullptr);
  const int stream = av_find_best_stream(ctx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (stream < 0) {
    avformat_close_input(&ctx);
    return out;
  }
  const AVCodec* codec = avcodec_find_decoder(ctx->streams[stream]->codecpar->codec_id);
  AVCodecContext* dec = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(dec, ctx->streams[stream]->codecpar);
  avcodec_open2(dec, codec, nullptr);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int seen = 0;
  auto take = [&] {
    while (out.empty() && avcodec_receive_frame(dec, frame) >= 0) {
      if (seen++ != index) continue;
      *width = frame->width;
      *height = frame->height;
      out.resize(static_cast<std::size_t>(frame->width) * frame->height * 4);
      SwsContext* sws = sws_getContext(
          frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
          frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      uint8_t* planes[1] = {out.data()};
      const int strides[1] = {frame->width * 4};
      sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
      sws_freeContext(sws);
    }
  };
  while (out.empty() && av_read_frame(ctx, packet) >= 0) {
    if (packet->stream_index == stream && avcodec_send_packet(dec, packet) >= 0) take();
    av_packet_unref(packet);
  }
  if (out.empty()) {
    avcodec_send_packet(dec, nullptr);
    take();
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&dec);
  avformat_close_input(&ctx);
  return out;
}

}  // namespace orbitone::test
