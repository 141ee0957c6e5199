#include "MediaFiles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>

namespace orbitone::test {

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
