/*
 * Encodes a block of interleaved samples into a file by running FFmpeg's encoder and muxer side by
 * side. writeAudioFile() opens the encoder first, since the stream's parameters are copied from
 * it, then the output file, then writes the container header. After that it cuts the samples into
 * frames, fills each through putSample(), sends it to the encoder and lets drain() move finished
 * packets to the muxer. A flush and the trailer close the file. Guards release the FFmpeg objects
 * on the early returns.
 */
#include "platform/audio/AudioFileWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
}

#include <algorithm>
#include <cstdint>
#include <memory>

namespace orbitone {

namespace {

// Expects v within -1..1, which the caller's clamp provides. Planar formats keep one array per
// channel, packed ones a single array with the channels side by side: frame 3 of channel 1 in
// stereo is data[1][3] when planar and data[0][7] when packed.
void putSample(AVFrame& frame, AVSampleFormat format, int channels, int ch, int i, float v) {
  const bool planar = av_sample_fmt_is_planar(format);
  const int index = planar ? i : i * channels + ch;
  std::uint8_t* base = frame.data[planar ? ch : 0];
  switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_FLT:
      reinterpret_cast<float*>(base)[index] = v;
      break;
    case AV_SAMPLE_FMT_S16:
      reinterpret_cast<std::int16_t*>(base)[index] = static_cast<std::int16_t>(v * 32767.0f);
      break;
    case AV_SAMPLE_FMT_S32:
      // The largest int32, 2147483647, rounds up to 2147483648 as a float, so scaling 1.0 by it
      // would overflow the cast. This factor stays just below the limit.
      reinterpret_cast<std::int32_t*>(base)[index] = static_cast<std::int32_t>(v * 2147483000.0f);
      break;
    default:
      break;
  }
}

// Planar float where the encoder offers it (it keeps the samples as given), else its first.
AVSampleFormat sampleFormatFor(const AVCodec& codec) {
  if (!codec.sample_fmts) return AV_SAMPLE_FMT_S16;
  for (const AVSampleFormat* f = codec.sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
    if (*f == AV_SAMPLE_FMT_FLTP) return *f;
  return codec.sample_fmts[0];
}

}  // namespace

std::string writeAudioFile(const std::string& path, const AudioFileEncoding& encoding,
                           const std::vector<float>& interleaved, int channels, int sampleRate) {
  if (channels <= 0 || sampleRate <= 0) return "no channels or no sample rate";
  const AVCodec* codec = avcodec_find_encoder_by_name(encoding.encoder);
  if (!codec) return std::string("no encoder ") + encoding.encoder + " in this FFmpeg build";
  AVFormatContext* format = nullptr;
  if (avformat_alloc_output_context2(&format, nullptr, encoding.container, path.c_str()) < 0 ||
      !format)
    return std::string("no container ") + encoding.container;
  // pb is null until avio_open succeeds, so the earlier returns only free the context. Once it is
  // open, the file has to be closed before the context that holds its pointer goes.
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
  ctx->bit_rate = encoding.bitRate;
  if (encoding.quality > 0) {
    ctx->flags |= AV_CODEC_FLAG_QSCALE;
    ctx->global_quality = FF_QP2LAMBDA * encoding.quality;
  }
  ctx->time_base = AVRational{1, sampleRate};
  ctx->sample_fmt = sampleFormatFor(*codec);
  // Some containers keep the codec's setup data in their own header instead of in the packets. The
  // encoder has to know this before avcodec_open2, which is when it produces that data.
  if (format->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(ctx, codec, nullptr) < 0)
    return std::string("cannot open the encoder ") + encoding.encoder;
  AVStream* stream = avformat_new_stream(format, nullptr);
  if (!stream) return "out of memory";
  avcodec_parameters_from_context(stream->codecpar, ctx);
  // This is only a request: avformat_write_header may pick another time base, which is why drain()
  // rescales each packet.
  stream->time_base = AVRational{1, sampleRate};
  if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return "cannot write " + path;
  AVDictionary* options = nullptr;
  for (const std::string& option : encoding.muxerOptions) {
    // Splits at the first equals sign, so "a=b=c" sets a to "b=c". An entry without one is
    // skipped.
    const auto eq = option.find('=');
    if (eq == std::string::npos) continue;
    av_dict_set(&options, option.substr(0, eq).c_str(), option.substr(eq + 1).c_str(), 0);
  }
  const int headerRc = avformat_write_header(format, &options);
  // The muxer leaves the options it did not use in the dictionary, so it is freed before the
  // result is checked and the failing path releases it too.
  av_dict_free(&options);
  if (headerRc < 0) return "cannot write the header of " + path;

  AVFrame* frame = av_frame_alloc();
  std::unique_ptr<AVFrame, void (*)(AVFrame*)> frameGuard(frame,
                                                          [](AVFrame* f) { av_frame_free(&f); });
  AVPacket* packet = av_packet_alloc();
  std::unique_ptr<AVPacket, void (*)(AVPacket*)> packetGuard(
      packet, [](AVPacket* p) { av_packet_free(&p); });
  const bool variableFrames = codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
  // An encoder without a fixed frame size takes any length, so 1024 is just a convenient block.
  const int frameSize = ctx->frame_size > 0 && !variableFrames ? ctx->frame_size : 1024;
  // Counts whole frames across the channels: 7 floats in stereo give 3 frames, and the odd float
  // is dropped.
  const auto total = static_cast<std::int64_t>(interleaved.size()) / channels;
  std::string error;
  // One frame sent may yield no packet or several, so this reads until the encoder has nothing
  // more to give. Timestamps move from the encoder's time base to the stream's: 48000 in 1/48000
  // becomes 1000 in 1/1000.
  auto drain = [&]() {
    while (avcodec_receive_packet(ctx, packet) == 0) {
      av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(format, packet) < 0) error = "cannot write " + path;
    }
  };
  for (std::int64_t pos = 0; pos < total && error.empty(); pos += frameSize) {
    const int n = static_cast<int>(std::min<std::int64_t>(frameSize, total - pos));
    // With 3000 frames and a fixed size of 1152, the last block starts at 2304 and holds 696. An
    // encoder that refuses a short last frame gets 1152 samples, the final 456 of them zero.
    const bool padLast = n < frameSize && ctx->frame_size > 0 &&
                         !(codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) && !variableFrames;
    frame->nb_samples = padLast ? frameSize : n;
    frame->format = ctx->sample_fmt;
    av_channel_layout_copy(&frame->ch_layout, &ctx->ch_layout);
    frame->sample_rate = sampleRate;
    // The encoder may still hold a reference to the previous buffer, so each block gets a new one.
    // The unref at the end of the loop also resets the frame's fields, hence they are set on every
    // pass.
    if (av_frame_get_buffer(frame, 0) < 0) return "out of memory";
    for (int ch = 0; ch < channels; ++ch)
      for (int i = 0; i < frame->nb_samples; ++i)
        putSample(*frame, ctx->sample_fmt, channels, ch, i,
                  i < n
                      ? std::clamp(interleaved[static_cast<std::size_t>((pos + i) * channels + ch)],
                                   -1.0f, 1.0f)
                      : 0.0f);
    frame->pts = pos;
    if (avcodec_send_frame(ctx, frame) < 0) error = "cannot encode " + path;
    drain();
    av_frame_unref(frame);
  }
  // A null frame tells the encoder that the input is over, and the packets it held back come out
  // in the drain that follows. They must reach the muxer before the trailer.
  avcodec_send_frame(ctx, nullptr);
  drain();
  if (av_write_trailer(format) < 0 && error.empty()) error = "cannot finish " + path;
  return error;
}

}  // namespace orbitone
