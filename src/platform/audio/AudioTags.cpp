#include "platform/audio/AudioTags.h"

#include "platform/audio/SongFile.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <string_view>

namespace orbitone {

namespace {

bool endsWithMp3(std::string_view path) {
  return path.size() >= 4 && path.substr(path.size() - 4) == ".mp3";
}

// The first non-empty value of `key` in the container's tags or a stream's (Ogg and Opus keep
// their comments on the stream).
std::string tag(const AVFormatContext* ctx, const AVStream* stream, const char* key) {
  for (const AVDictionary* dict :
       {static_cast<const AVDictionary*>(ctx->metadata),
        stream ? static_cast<const AVDictionary*>(stream->metadata) : nullptr}) {
    if (!dict) continue;
    if (const AVDictionaryEntry* e = av_dict_get(dict, key, nullptr, 0); e && e->value && *e->value)
      return e->value;
  }
  return "";
}

// "3", "03" or "3/12" as 3; 0 for none or text.
int leadingNumber(const std::string& text) {
  int number = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || number > 100000) break;
    number = number * 10 + (c - '0');
  }
  return number;
}

double seconds(std::int64_t value, AVRational base) {
  return value > 0 ? static_cast<double>(value) * av_q2d(base) : 0.0;
}

// The bit rate of the first packet (read, not decoded): a file without a length in its
// headers is taken to keep that rate throughout, as constant-rate MP3 files do.
std::int64_t firstPacketBitRate(AVFormatContext* ctx, const AVStream* stream) {
  AVPacket* packet = av_packet_alloc();
  std::int64_t rate = 0;
  for (int tries = 0; packet && tries < 8 && av_read_frame(ctx, packet) >= 0; ++tries) {
    const bool ours = packet->stream_index == stream->index;
    if (ours && packet->duration > 0 && packet->size > 0) {
      const double seconds = static_cast<double>(packet->duration) * av_q2d(stream->time_base);
      if (seconds > 0) rate = static_cast<std::int64_t>(packet->size * 8.0 / seconds);
    }
    av_packet_unref(packet);
    if (ours) break;
  }
  av_packet_free(&packet);
  return rate;
}

// Headers first: a header's length, a stream's, or a constant bit rate over the file's size.
double lengthOf(AVFormatContext* ctx, const AVStream* stream) {
  if (ctx->duration != AV_NOPTS_VALUE && ctx->duration > 0)
    return static_cast<double>(ctx->duration) / AV_TIME_BASE;
  if (stream && stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    return seconds(stream->duration, stream->time_base);
  std::int64_t bitRate =
      stream && stream->codecpar->bit_rate > 0 ? stream->codecpar->bit_rate : ctx->bit_rate;
  if (bitRate <= 0 && stream) bitRate = firstPacketBitRate(ctx, stream);
  if (bitRate > 0 && ctx->pb) {
    const std::int64_t size = avio_size(ctx->pb);
    if (size > 0) return static_cast<double>(size) * 8.0 / static_cast<double>(bitRate);
  }
  return 0.0;
}

}  // namespace

std::optional<AudioTags> readAudioTags(const std::string& path) {
  // Opened as the player opens songs: a pipe never blocks, a file of zeros is not read whole.
  SongFile file;
  if (file.open(path, nullptr) != SongProblem::None) return std::nullopt;
  AVFormatContext* ctx = avformat_alloc_context();
  if (!ctx) return std::nullopt;
  ctx->pb = file.io();
  ctx->flags |= AVFMT_FLAG_CUSTOM_IO;
  const AVInputFormat* format = endsWithMp3(path) ? av_find_input_format("mp3") : nullptr;
  if (avformat_open_input(&ctx, path.c_str(), format, nullptr) < 0) return std::nullopt;
  file.armReadBudget();
  // The first audio stream as the headers declare it: the usual best-stream choice wants the
  // channel count and rate, which some formats only state in their first decoded frame.
  const AVStream* stream = nullptr;
  for (unsigned i = 0; i < ctx->nb_streams && !stream; ++i)
    if (ctx->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) stream = ctx->streams[i];
  if (!stream) {
    avformat_close_input(&ctx);
    return std::nullopt;
  }
  AudioTags tags;
  tags.title = tag(ctx, stream, "title");
  tags.artist = tag(ctx, stream, "artist");
  if (tags.artist.empty()) tags.artist = tag(ctx, stream, "album_artist");
  tags.album = tag(ctx, stream, "album");
  tags.track = leadingNumber(tag(ctx, stream, "track"));
  tags.disc = leadingNumber(tag(ctx, stream, "disc"));
  tags.durationSeconds = lengthOf(ctx, stream);
  avformat_close_input(&ctx);
  return tags;
}

std::string songDisplayText(const AudioTags& tags, const std::string& fallback) {
  if (tags.title.empty()) return fallback;
  if (tags.artist.empty()) return tags.title;
  return tags.title + " - " + tags.artist;
}

}  // namespace orbitone
