#include "MediaFiles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace orbitone::test {

namespace {

void check(int result, const char* what) {
  if (result < 0) {
    char message[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, message, sizeof message);
    throw std::runtime_error(std::string(what) + ": " + message);
  }
}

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
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

void drain(Encoder& e, AVStream* stream) {
  while (true) {
    const int r = avcodec_receive_packet(e.codec, e.packet);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
    check(r, "receive packet");
    av_packet_rescale_ts(e.packet, e.codec->time_base, stream->time_base);
    e.packet->stream_index = stream->index;
    check(av_interleaved_write_frame(e.format, e.packet), "write packet");
  }
}

}  // namespace

void writeSongMp3(const std::string& path, const std::vector<float>& interleaved, int channels,
                  int sampleRate) {
  Encoder e;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
  if (!codec) throw std::runtime_error("no MP3 encoder");
  check(avformat_alloc_output_context2(&e.format, nullptr, "mp3", path.c_str()), "output");
  AVStream* stream = avformat_new_stream(e.format, nullptr);
  e.codec = avcodec_alloc_context3(codec);
  e.codec->sample_rate = sampleRate;
  e.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
  e.codec->bit_rate = 256000;
  av_channel_layout_default(&e.codec->ch_layout, channels);
  e.codec->time_base = AVRational{1, sampleRate};
  check(avcodec_open2(e.codec, codec, nullptr), "open encoder");
  check(avcodec_parameters_from_context(stream->codecpar, e.codec), "parameters");
  stream->time_base = e.codec->time_base;
  check(avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE), "open file");
  check(avformat_write_header(e.format, nullptr), "header");

  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  const int frameSize = e.codec->frame_size > 0 ? e.codec->frame_size : 1152;
  const auto total = static_cast<std::int64_t>(interleaved.size() / channels);
  for (std::int64_t start = 0; start < total; start += frameSize) {
    av_frame_unref(e.frame);
    e.frame->nb_samples = frameSize;  // whole frames only; the tail is silence
    e.frame->format = e.codec->sample_fmt;
    e.frame->sample_rate = sampleRate;
    check(av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout), "layout");
    check(av_frame_get_buffer(e.frame, 0), "frame buffer");
    for (int ch = 0; ch < channels; ++ch) {
      auto* out = reinterpret_cast<float*>(e.frame->data[ch]);
      for (int i = 0; i < frameSize; ++i) {
        const std::int64_t at = start + i;
        out[i] = at < total ? interleaved[static_cast<std::size_t>(at * channels + ch)] : 0.0f;
      }
    }
    e.frame->pts = start;
    check(avcodec_send_frame(e.codec, e.frame), "send frame");
    drain(e, stream);
  }
  check(avcodec_send_frame(e.codec, nullptr), "flush");
  drain(e, stream);
  check(av_write_trailer(e.format), "trailer");
}

std::vector<float> makeMelody(double seconds, int sampleRate, int channels) {
  static constexpr double kNotes[] = {262, 330, 392, 294, 440, 349, 523, 247, 370, 415, 311, 466};
  const auto frames = static_cast<std::size_t>(seconds * sampleRate);
  const auto noteFrames = static_cast<std::size_t>(sampleRate / 4);
  std::vector<float> out(frames * channels);
  double phase = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    const std::size_t note = i / noteFrames;
    const double hz = kNotes[(note * 7) % std::size(kNotes)] * (1.0 + 0.01 * (note % 5));
    phase += 2.0 * std::numbers::pi * hz / sampleRate;
    const double t = static_cast<double>(i) / sampleRate;
    const double envelope = 0.25 + 0.15 * std::sin(2.0 * std::numbers::pi * 0.37 * t);
    const double sample = envelope * (std::sin(phase) + 0.3 * std::sin(2.0 * phase));
    for (int ch = 0; ch < channels; ++ch) out[i * channels + ch] = static_cast<float>(sample);
  }
  return out;
}

const Track* MediaInfo::find(const std::string& codec) const {
  for (const Track& t : tracks)
    if (t.codec == codec) return &t;
  return nullptr;
}

MediaInfo readMediaInfo(const std::string& path) {
  MediaInfo info;
  AVFormatContext* ctx = nullptr;
  if (avformat_open_input(&ctx, path.c_str(), nullptr, nullptr) < 0) return info;
  if (avformat_find_stream_info(ctx, nullptr) < 0) {
    avformat_close_input(&ctx);
    return info;
  }
  info.opened = true;
  std::vector<std::int64_t> first(ctx->nb_streams, std::numeric_limits<std::int64_t>::max());
  std::vector<std::int64_t> last(ctx->nb_streams, std::numeric_limits<std::int64_t>::min());
  for (unsigned i = 0; i < ctx->nb_streams; ++i) {
    const AVCodecParameters* p = ctx->streams[i]->codecpar;
    Track t;
    t.codec = avcodec_get_name(p->codec_id);
    t.width = p->width;
    t.height = p->height;
    if (ctx->streams[i]->avg_frame_rate.den) t.frameRate = av_q2d(ctx->streams[i]->avg_frame_rate);
    t.sampleRate = p->sample_rate;
    t.channels = p->ch_layout.nb_channels;
    t.bitRate = p->bit_rate;
    info.tracks.push_back(t);
  }
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(ctx, packet) >= 0) {
    const int i = packet->stream_index;
    const AVStream* s = ctx->streams[i];
    const std::int64_t start = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    first[i] = std::min(first[i], start);
    last[i] = std::max(last[i], start + packet->duration);
    if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && (packet->flags & AV_PKT_FLAG_KEY))
      info.tracks[i].keyframeTimes.push_back(static_cast<double>(start) * av_q2d(s->time_base));
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  for (unsigned i = 0; i < ctx->nb_streams; ++i) {
    if (last[i] > first[i])
      info.tracks[i].durationSeconds =
          static_cast<double>(last[i] - first[i]) * av_q2d(ctx->streams[i]->time_base);
    std::sort(info.tracks[i].keyframeTimes.begin(), info.tracks[i].keyframeTimes.end());
  }
  avformat_close_input(&ctx);
  return info;
}

bool isRecordingFileName(const std::string& name, const std::string& extension) {
  const std::string prefix = "recording_";
  const std::string stamp = "dddd_dd_dd_dd_dd_dd_ddd";
  if (name.size() != prefix.size() + stamp.size() + extension.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0) return false;
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const char c = name[prefix.size() + i];
    if (stamp[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != '_') return false;
  }
  return true;
}

std::vector<std::string> filesEndingWith(const std::string& folder, const std::string& extension) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.size() >= extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
      out.push_back(entry.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace orbitone::test
