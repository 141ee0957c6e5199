/*
 * Generates a sine tone and encodes it to an MP3 file through FFmpeg. The encoder and the
 * container are set up first, then each frame of samples is sent and the finished packets are
 * drained into the file. A null frame flushes the encoder before the trailer is written. Failing
 * FFmpeg results become exceptions, and the Encoder's destructor releases whatever had been
 * created by then.
 */
#include "ToneMp3.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace orbitone::test {

namespace {

// FFmpeg reports errors as negative numbers; zero and positive results both pass.
void check(int result, const char* what) {
  if (result < 0) {
    char message[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, message, sizeof message);
    throw std::runtime_error(std::string(what) + ": " + message);
  }
}

// Members start null and the FFmpeg free functions accept null, so the destructor works after a
// failure at any stage.
struct Encoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~Encoder() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format) {
      // The file handle hangs off the format context, so it is closed before the context goes.
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

void drain(Encoder& e, AVStream* stream) {
  while (true) {
    int r = avcodec_receive_packet(e.codec, e.packet);
    // EAGAIN means the encoder wants more input, EOF that it is fully flushed. Both end the loop
    // normally.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
    check(r, "receive packet");
    // Writing the header may change the stream's time base, so timestamps are converted from the
    // codec's.
    av_packet_rescale_ts(e.packet, e.codec->time_base, stream->time_base);
    e.packet->stream_index = stream->index;
    check(av_interleaved_write_frame(e.format, e.packet), "write packet");
  }
}

}  // namespace

void writeToneMp3(const std::string& path, const ToneSpec& spec) {
  Encoder e;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
  if (!codec) throw std::runtime_error("no MP3 encoder");
  check(avformat_alloc_output_context2(&e.format, nullptr, "mp3", path.c_str()), "output");
  AVStream* stream = avformat_new_stream(e.format, nullptr);
  e.codec = avcodec_alloc_context3(codec);
  e.codec->sample_rate = spec.sampleRate;
  e.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
  e.codec->bit_rate = 192000;
  av_channel_layout_default(&e.codec->ch_layout, spec.channels);
  e.codec->time_base = AVRational{1, spec.sampleRate};
  check(avcodec_open2(e.codec, codec, nullptr), "open encoder");
  // Copied after opening, because opening fills in some of the codec's parameters.
  check(avcodec_parameters_from_context(stream->codecpar, e.codec), "parameters");
  stream->time_base = e.codec->time_base;
  check(avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE), "open file");
  check(avformat_write_header(e.format, nullptr), "header");

  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  const int frameSize = e.codec->frame_size > 0 ? e.codec->frame_size : 1152;
  const auto total = static_cast<long long>(std::llround(spec.seconds * spec.sampleRate));
  const double step = 2.0 * std::numbers::pi * spec.frequency / spec.sampleRate;
  for (long long start = 0; start < total; start += frameSize) {
    // One second at 48000 Hz in frames of 1152 takes 42 frames; the last starts at 47232 and holds
    // 768 tone samples, then 384 zeros.
    int count = static_cast<int>(std::min<long long>(frameSize, total - start));
    // Unreferencing also resets the frame's fields, so they are set again each time. The encoder
    // may still hold the previous buffer, hence a new one per frame.
    av_frame_unref(e.frame);
    e.frame->nb_samples = frameSize;  // the encoder takes whole frames; the tail is silence
    e.frame->format = e.codec->sample_fmt;
    e.frame->sample_rate = spec.sampleRate;
    check(av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout), "layout");
    check(av_frame_get_buffer(e.frame, 0), "frame buffer");
    for (int ch = 0; ch < spec.channels; ++ch) {
      // The sample format is planar: each channel has its own array.
      auto* samples = reinterpret_cast<float*>(e.frame->data[ch]);
      for (int i = 0; i < frameSize; ++i)
        samples[i] = i < count
                         ? spec.amplitude *
                               static_cast<float>(std::sin(step * static_cast<double>(start + i)))
                         : 0.0f;
    }
    // The codec's time base is one sample, so the sample index is the timestamp.
    e.frame->pts = start;
    check(avcodec_send_frame(e.codec, e.frame), "send frame");
    drain(e, stream);
  }
  check(avcodec_send_frame(e.codec, nullptr), "flush");
  drain(e, stream);
  check(av_write_trailer(e.format), "trailer");
}

}  // namespace orbitone::test
