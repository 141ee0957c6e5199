#include "screen/DemoSong.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>

namespace orbitone {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double midiToHz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A small deterministic noise source for the hats.
struct Noise {
  std::uint32_t state = 0x12345678u;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

void addTone(std::vector<float>& out, int rate, double start, double length, double hz, float gain,
             float pan, double attack, double release, int harmonics) {
  auto first = static_cast<std::size_t>(start * rate);
  auto count = static_cast<std::size_t>(length * rate);
  std::size_t frames = out.size() / 2;
  float left = gain * std::sqrt(0.5f * (1.0f - pan));
  float right = gain * std::sqrt(0.5f * (1.0f + pan));
  for (std::size_t i = 0; i < count && first + i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    double env = std::min(1.0, t / attack) * std::min(1.0, (length - t) / release);
    double v = 0.0;
    for (int h = 1; h <= harmonics; ++h) v += std::sin(kTwoPi * hz * h * t) / (h * h);
    float s = static_cast<float>(v * std::max(env, 0.0));
    out[2 * (first + i)] += s * left;
    out[2 * (first + i) + 1] += s * right;
  }
}

void addKick(std::vector<float>& out, int rate, double start) {
  auto first = static_cast<std::size_t>(start * rate);
  std::size_t frames = out.size() / 2;
  double phase = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.35 * rate) && first + i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    double hz = 45.0 + 90.0 * std::exp(-t * 30.0);
    phase += kTwoPi * hz / rate;
    auto s = static_cast<float>(0.9 * std::sin(phase) * std::exp(-t * 9.0));
    out[2 * (first + i)] += s;
    out[2 * (first + i) + 1] += s;
  }
}

void addHat(std::vector<float>& out, int rate, double start, Noise& noise, float gain) {
  auto first = static_cast<std::size_t>(start * rate);
  std::size_t frames = out.size() / 2;
  float previous = 0.0f;
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.06 * rate) && first + i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    float n = noise.next();
    float high = n - previous;  // a first difference keeps mostly the top of the spectrum
    previous = n;
    auto s = static_cast<float>(gain * high * std::exp(-t * 60.0));
    out[2 * (first + i)] += s * 0.8f;
    out[2 * (first + i) + 1] += s;
  }
}

}  // namespace

std::vector<float> synthesizeDemoSong(const DemoSongOptions& options) {
  const int rate = options.sampleRate;
  const auto frames = static_cast<std::size_t>(options.seconds * rate);
  std::vector<float> out(frames * 2, 0.0f);
  const double beat = 60.0 / 100.0;  // 100 beats a minute
  // Am - F - C - G, one bar of four beats each.
  const int roots[4] = {57, 53, 48, 55};
  const int thirds[4] = {60, 57, 52, 59};
  const int fifths[4] = {64, 60, 55, 62};
  Noise noise;
  int bar = 0;
  for (double barStart = 0.0; barStart < options.seconds; barStart += 4 * beat, ++bar) {
    int c = bar % 4;
    // Bass and pad.
    addTone(out, rate, barStart, 4 * beat, midiToHz(roots[c] - 24), 0.35f, 0.0f, 0.01, 0.1, 3);
    for (int note : {roots[c], thirds[c], fifths[c]})
      addTone(out, rate, barStart, 4 * beat, midiToHz(note), 0.08f, 0.0f, 0.4, 0.5, 4);
    for (int b = 0; b < 4; ++b) {
      double t = barStart + b * beat;
      addKick(out, rate, t);
      for (int eighth = 0; eighth < 2; ++eighth)
        addHat(out, rate, t + eighth * beat / 2, noise, eighth ? 0.10f : 0.18f);
    }
    // A rising arpeggio an octave and two up, sixteenth notes, panned left to right.
    const int arp[4] = {roots[c] + 24, thirds[c] + 24, fifths[c] + 24, roots[c] + 36};
    for (int s = 0; s < 16; ++s) {
      float pan = -0.7f + 1.4f * static_cast<float>(s) / 15.0f;
      addTone(out, rate, barStart + s * beat / 4, beat / 4, midiToHz(arp[s % 4]), 0.07f, pan, 0.005,
              0.08, 2);
    }
  }
  // Fade in and out, then keep the peak under full scale.
  float peak = 1e-6f;
  for (std::size_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    auto fade = static_cast<float>(std::min({1.0, t / 0.5, (options.seconds - t) / 1.5}));
    out[2 * i] *= fade;
    out[2 * i + 1] *= fade;
    peak = std::max({peak, std::abs(out[2 * i]), std::abs(out[2 * i + 1])});
  }
  float scale = 0.89f / peak;
  for (float& s : out) s *= scale;
  return out;
}

std::string writeMp3(const std::string& path, const std::vector<float>& interleaved, int channels,
                     int sampleRate, int bitRate) {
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

std::string ensureDemoSong(const std::string& path, const DemoSongOptions& options) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) > 0) return "";
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::string tmp = path + ".part";
  std::string error = writeMp3(tmp, synthesizeDemoSong(options), 2, options.sampleRate);
  if (!error.empty()) {
    std::filesystem::remove(tmp, ec);
    return error;
  }
  std::filesystem::rename(tmp, path, ec);
  return ec ? ec.message() : "";
}

}  // namespace orbitone
