/*
 * Opens a file with the demuxer for the given type, picks its best audio stream and decodes a few
 * frames to see whether sound comes out. Each stage that fails records its own reason in the
 * result. Once the container is open, success and failure both run down to the same cleanup at the
 * end.
 */
#include "platform/audio/AudioProbe.h"

#include "platform/audio/AudioDemuxer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace orbitone {

namespace {

// Enough decoded sound to trust the rest of the file will decode as well as the player needs.
constexpr int kFramesToDecode = 4;
// Bounds the work on a file that yields no sound. Packets of other streams, such as a cover
// picture, count towards it too.
constexpr int kPacketsToTry = 64;

}  // namespace

AudioProbe probeAudioFile(const std::string& path, AudioType type) {
  AudioProbe probe;
  AVFormatContext* format = nullptr;
  // avformat_open_input frees the context itself when it fails, so returning here leaves nothing
  // to release.
  if (avformat_open_input(&format, path.c_str(), demuxerFor(type), nullptr) < 0) {
    probe.error = "not an audio file it can open";
    return probe;
  }
  AVCodecContext* decoder = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  const int stream = avformat_find_stream_info(format, nullptr) < 0
                         ? -1
                         : av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream < 0) {
    probe.error = "no sound in it";
  } else {
    const AVCodecParameters* parameters = format->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!decoder || avcodec_parameters_to_context(decoder, parameters) < 0 ||
        avcodec_open2(decoder, codec, nullptr) < 0) {
      probe.error = "no decoder for its sound";
    } else {
      decoder->pkt_timebase = format->streams[stream]->time_base;
      int decoded = 0;
      for (int tries = 0; decoded < kFramesToDecode && tries < kPacketsToTry; ++tries) {
        if (av_read_frame(format, packet) < 0) break;
        // A packet the decoder rejects is passed over rather than ending the probe, so a damaged
        // start can still be followed by sound that decodes.
        if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) >= 0)
          while (avcodec_receive_frame(decoder, frame) == 0)
            if (frame->nb_samples > 0) ++decoded;
        av_packet_unref(packet);
      }
      // One decoded frame is enough, so a very short file can pass without reaching the full
      // count.
      probe.readable = decoded > 0;
      if (!probe.readable) probe.error = "its sound does not decode";
      // The duration is in microseconds: 2500000 gives 2.5 seconds. An unknown duration is not
      // positive and leaves the field at 0.
      if (format->duration > 0) probe.seconds = format->duration / double(AV_TIME_BASE);
    }
  }
  // FFmpeg's free functions accept a pointer to null, so this also covers the paths where no
  // decoder was created.
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&decoder);
  avformat_close_input(&format);
  return probe;
}

}  // namespace orbitone
