#include "platform/audio/Mp3Writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstdint>
#include <memory>

namespace orbitone {

std::string writeMp3File(const std::string& path, const std::vector<float>& interleaved,
                         int channels, int sampleRate, int bitRate) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
  if (!codec) return "no MP3 encoder in this FFmpeg build";
  AVFormatContext* format = nullptr;
  if (avformat_alloc_output_context2(&format, nullptr, "mp3", path.c_str()) < 0 || !format)
    return "cannot create an MP3 container";
  auto closeFormat = [](AVFormatContext* f) {
    if (f->pb) avio_closep(&f->pb);
    avformat_free_context(f);
  };
  std::unique_ptr<AVFormatContext, decltype(closeFormat)> formatGuard(format, closeFormat);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> ctxGuard(
      ctx, [](AVCodecContext* c) { avcodec_free_context(&c); });
  ctx->sample_rate = sampleRate;
  av_channel_layout_default(&ctx->ch_layout, channels);
  ctx->bit_rate = bitRate;
  // Prefer planar float, then planar 16-bit: what the MP3 encoder offers.
  ctx->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
  for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
    if (*f == AV_SAMPLE_FMT_FLTP) ctx->sample_fmt = *f;
  if (avcodec_open2(ctx, codec, nullptr) < 0) return "cannot open the MP3 encoder";
  AVStream* stream = avformat_new_stream(format, nullptr);
  avcodec_parameters_from_context(stream->codecpar, ctx);
  stream->time_base = AVRational{1, sampleRate};
  if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return "cannot write " + path;
  if (avformat_write_header(format, nullptr) < 0) return "cannot write the MP3 header";

  AVFrame* frame = av_frame_alloc();
  std::unique_ptr<AVFrame, void (*)(AVFrame*)> frameGuard(frame,
                                                          [](AVFrame* f) { av_frame_free(&f); });
  AVPacket* packet = av_packet_alloc();
  std::unique_ptr<AVPacket, void (*)(AVPacket*)> packetGuard(
      packet, [](AVPacket* p) { av_packet_free(&p); });
  const int frameSize = ctx->frame_size > 0 ? ctx->frame_size : 1152;
  const auto total =
      static_cast<std::int64_t>(interleaved.size() / static_cast<std::size_t>(channels));
  std::string error;
  auto drain = [&]() {
    while (avcodec_receive_packet(ctx, packet) == 0) {
      av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(format, packet) < 0) error = "write failed";
    }
  };
  for (std::int64_t pos = 0; pos < total && error.empty(); pos += frameSize) {
    int n = static_cast<int>(std::min<std::int64_t>(frameSize, total - pos));
    frame->nb_samples = n;
    frame->format = ctx->sample_fmt;
    av_channel_layout_copy(&frame->ch_layout, &ctx->ch_layout);
    frame->sample_rate = sampleRate;
    if (av_frame_get_buffer(frame, 0) < 0) return "out of memory";
    for (int ch = 0; ch < channels; ++ch) {
      for (int i = 0; i < n; ++i) {
        float v = std::clamp(interleaved[static_cast<std::size_t>((pos + i) * channels + ch)],
                             -1.0f, 1.0f);
        if (ctx->sample_fmt == AV_SAMPLE_FMT_FLTP)
          reinterpret_cast<float*>(frame->data[ch])[i] = v;
        else if (ctx->sample_fmt == AV_SAMPLE_FMT_S16P)
          reinterpret_cast<std::int16_t*>(frame->data[ch])[i] =
              static_cast<std::int16_t>(v * 32767.0f);
        else if (ctx->sample_fmt == AV_SAMPLE_FMT_S32P)
          reinterpret_cast<std::int32_t*>(frame->data[ch])[i] =
              static_cast<std::int32_t>(v * 2147483000.0f);
      }
    }
    frame->pts = pos;
    if (avcodec_send_frame(ctx, frame) < 0) error = "encode failed";
    drain();
    av_frame_unref(frame);
  }
  avcodec_send_frame(ctx, nullptr);
  drain();
  if (av_write_trailer(format) < 0 && error.empty()) error = "cannot finish " + path;
  return error;
}

}  // namespace orbitone
