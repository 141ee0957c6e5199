/*
 * Copies the compressed video and audio packets of one MP4 into a new one without decoding them,
 * moving the sound back by the encoder's priming on the way. Tracks are set up first; header,
 * packets and trailer follow in that order. Two guard objects release FFmpeg's contexts however
 * the function ends.
 */
#include "platform/media/Mp4Finalizer.h"

#include <filesystem>
#include <vector>

#include "platform/media/MediaError.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace orbitone {

namespace {

struct InputCloser {
  AVFormatContext* ctx = nullptr;
  ~InputCloser() { avformat_close_input(&ctx); }
};

// Deletes the output unless `keep` was set, which happens after the last step has succeeded.
// Without a muxer no file was created, so the path is left alone.
struct OutputCloser {
  AVFormatContext* ctx = nullptr;
  std::string path;
  bool keep = false;
  ~OutputCloser() {
    if (!ctx) return;
    if (ctx->pb) avio_closep(&ctx->pb);
    avformat_free_context(ctx);
    std::error_code ec;
    if (!keep) std::filesystem::remove(path, ec);
  }
};

void check(int code, const char* what) {
  if (code < 0) throw MediaError(ffmpegErrorText(what, code));
}

}  // namespace

void rewriteAsPlainMp4(const std::string& fragmented, const std::string& output,
                       int audioPrimingSamples, const MediaTags& tags) {
  InputCloser in;
  check(avformat_open_input(&in.ctx, fragmented.c_str(), nullptr, nullptr),
        "Cannot read back the recording");
  check(avformat_find_stream_info(in.ctx, nullptr), "Cannot read back the recording's tracks");

  OutputCloser out;
  out.path = output;
  check(avformat_alloc_output_context2(&out.ctx, nullptr, "mp4", output.c_str()),
        "Cannot create the MP4 muxer");
  // Output track for each input track, -1 for those left out.
  std::vector<int> streamMap(in.ctx->nb_streams, -1);
  std::vector<std::int64_t> shift(in.ctx->nb_streams, 0);
  for (unsigned i = 0; i < in.ctx->nb_streams; ++i) {
    const AVStream* source = in.ctx->streams[i];
    if (source->codecpar->codec_type != AVMEDIA_TYPE_VIDEO &&
        source->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
      continue;
    AVStream* copy = avformat_new_stream(out.ctx, nullptr);
    if (!copy) throw MediaError("Cannot add a track to the MP4 muxer");
    check(avcodec_parameters_copy(copy->codecpar, source->codecpar), "Cannot copy a track");
    // A tag taken from the input need not suit the output; 0 lets the muxer choose.
    copy->codecpar->codec_tag = 0;
    copy->time_base = source->time_base;
    copy->avg_frame_rate = source->avg_frame_rate;
    streamMap[i] = copy->index;
    // Turns samples into the track's time units: 1024 samples at 48 kHz are 1920 units of 1/90000
    // s.
    if (source->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && source->codecpar->sample_rate > 0)
      shift[i] = av_rescale_q(audioPrimingSamples, AVRational{1, source->codecpar->sample_rate},
                              source->time_base);
  }
  if (!tags.title.empty()) av_dict_set(&out.ctx->metadata, "title", tags.title.c_str(), 0);
  if (!tags.artist.empty()) av_dict_set(&out.ctx->metadata, "artist", tags.artist.c_str(), 0);
  check(avio_open(&out.ctx->pb, output.c_str(), AVIO_FLAG_WRITE), "Cannot open the file");
  AVDictionary* options = nullptr;
  // Makes av_write_trailer() move the index in front of the media data.
  av_dict_set(&options, "movflags", "+faststart", 0);
  const int header = avformat_write_header(out.ctx, &options);
  av_dict_free(&options);
  check(header, "Cannot write the MP4 header");

  AVPacket* packet = av_packet_alloc();
  int code = 0;
  while ((code = av_read_frame(in.ctx, packet)) >= 0) {
    // Tracks that turn up only while reading lie beyond the map and are skipped.
    const int target = packet->stream_index < static_cast<int>(streamMap.size())
                           ? streamMap[packet->stream_index]
                           : -1;
    if (target >= 0) {
      // Subtracted before the rescale because it is in the input track's units; sound at 0 with a
      // shift of 1920 moves to -1920.
      const std::int64_t back = shift[packet->stream_index];
      if (packet->pts != AV_NOPTS_VALUE) packet->pts -= back;
      if (packet->dts != AV_NOPTS_VALUE) packet->dts -= back;
      av_packet_rescale_ts(packet, in.ctx->streams[packet->stream_index]->time_base,
                           out.ctx->streams[target]->time_base);
      packet->stream_index = target;
      packet->pos = -1;
      code = av_interleaved_write_frame(out.ctx, packet);
      if (code < 0) break;
    }
    av_packet_unref(packet);
  }
  // Freed before the checks, which may throw. Besides the normal end of file, `code` can hold a
  // read error or the failed write that left the loop.
  av_packet_free(&packet);
  if (code != AVERROR_EOF) check(code, "Cannot copy the recording");
  check(av_write_trailer(out.ctx), "Cannot complete the MP4 file");
  check(avio_closep(&out.ctx->pb), "Cannot close the MP4 file");
  out.keep = true;
}

}  // namespace orbitone
