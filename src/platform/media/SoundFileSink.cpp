#include "platform/media/SoundFileSink.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/media/MediaError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace orbitone {

namespace {

void check(int code, const char* what) {
  if (code < 0) throw MediaError(ffmpegErrorText(what, code));
}

struct Kind {
  const char* extension;
  const char* muxer;
  const char* encoder;
};
constexpr Kind kKinds[] = {
    {".m4a", "ipod", "aac"},
    {".wav", "wav", "pcm_s16le"},
    {".flac", "flac", "flac"},
    {".mp3", "mp3", "libmp3lame"},
};

const Kind* kindFor(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const Kind& k : kKinds)
    if (ext == k.extension) return &k;
  return nullptr;
}

// The encoder's first sample format, preferring float ones (the mix is float).
AVSampleFormat sampleFormatFor(const AVCodec* codec) {
  if (!codec->sample_fmts) return AV_SAMPLE_FMT_FLTP;
  for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
    if (*f == AV_SAMPLE_FMT_FLTP || *f == AV_SAMPLE_FMT_FLT) return *f;
  return codec->sample_fmts[0];
}

}  // namespace

std::string SoundFileSink::kindOf(const std::string& path) {
  const Kind* kind = kindFor(path);
  return kind ? kind->extension : "";
}

struct SoundFileSink::Impl {
  RecordingFormat format;
  std::string path;
  MediaTags tags;
  AVFormatContext* muxer = nullptr;
  AVCodecContext* encoder = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwrContext* resampler = nullptr;
  int resamplerRate = 0;
  AVAudioFifo* fifo = nullptr;
  std::uint8_t** converted = nullptr;
  int convertedCapacity = 0;
  int frameSize = 1024;
  std::int64_t nextPts = 0;
  bool headerWritten = false;

  ~Impl() { release(); }

  void release() noexcept {
    if (muxer) {
      if (muxer->pb) avio_closep(&muxer->pb);
      avformat_free_context(muxer);
      muxer = nullptr;
    }
    avcodec_free_context(&encoder);
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resampler);
    if (fifo) av_audio_fifo_free(fifo);
    fifo = nullptr;
    if (converted) {
      av_freep(&converted[0]);
      av_freep(&converted);
    }
    convertedCapacity = 0;
  }

  void drain() {
    for (;;) {
      const int code = avcodec_receive_packet(encoder, packet);
      if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return;
      check(code, "Encoding failed");
      av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
      packet->stream_index = stream->index;
      check(av_interleaved_write_frame(muxer, packet), "Cannot write to the recording");
    }
  }

  void encodeFrames(bool includePartial) {
    const bool anySize = encoder->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    for (;;) {
      const int available = av_audio_fifo_size(fifo);
      if (available <= 0 || (available < frameSize && !includePartial)) return;
      const int take = std::min(available, frameSize);
      const bool shortLast = encoder->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
      check(av_frame_make_writable(frame), "Cannot reuse the audio frame");
      frame->nb_samples = (take < frameSize && !shortLast && !anySize) ? frameSize : take;
      if (frame->nb_samples > take)
        av_samples_set_silence(frame->data, take, frame->nb_samples - take, format.channels,
                               encoder->sample_fmt);
      av_audio_fifo_read(fifo, reinterpret_cast<void**>(frame->data), take);
      frame->pts = nextPts;
      nextPts += take;
      check(avcodec_send_frame(encoder, frame), "Cannot encode audio");
      drain();
    }
  }
};

SoundFileSink::SoundFileSink(const RecordingFormat& format) : impl_(std::make_unique<Impl>()) {
  impl_->format = format;
}

SoundFileSink::~SoundFileSink() = default;

void SoundFileSink::open(const std::string& path) {
  Impl& m = *impl_;
  m.path = path;
  const RecordingFormat& f = m.format;
  const Kind* kind = kindFor(path);
  if (!kind) throw MediaError("Sound files are written as .m4a, .wav, .flac or .mp3");
  if (f.channels < 1 || f.sampleRate < 1) throw MediaError("A recording needs sound channels");
  const AVCodec* codec = avcodec_find_encoder_by_name(kind->encoder);
  if (!codec) throw MediaError(std::string("The ") + kind->encoder + " encoder is not available");
  check(avformat_alloc_output_context2(&m.muxer, nullptr, kind->muxer, path.c_str()),
        "Cannot create the sound file's muxer");
  m.encoder = avcodec_alloc_context3(codec);
  m.encoder->sample_fmt = sampleFormatFor(codec);
  m.encoder->sample_rate = f.sampleRate;
  av_channel_layout_default(&m.encoder->ch_layout, f.channels);
  if (codec->id != AV_CODEC_ID_PCM_S16LE && codec->id != AV_CODEC_ID_FLAC)
    m.encoder->bit_rate = f.audioBitRate;
  m.encoder->time_base = AVRational{1, f.sampleRate};
  if (m.muxer->oformat->flags & AVFMT_GLOBALHEADER) m.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  if (codec->id == AV_CODEC_ID_AAC) av_dict_set(&options, "aac_coder", "fast", 0);
  const int opened = avcodec_open2(m.encoder, codec, &options);
  av_dict_free(&options);
  check(opened, "Cannot open the sound encoder");
  m.frameSize = m.encoder->frame_size > 0 ? m.encoder->frame_size : 4096;

  m.stream = avformat_new_stream(m.muxer, nullptr);
  m.stream->time_base = m.encoder->time_base;
  check(avcodec_parameters_from_context(m.stream->codecpar, m.encoder),
        "Cannot describe the sound track");
  m.frame = av_frame_alloc();
  m.frame->format = m.encoder->sample_fmt;
  m.frame->nb_samples = m.frameSize;
  m.frame->sample_rate = f.sampleRate;
  check(av_channel_layout_copy(&m.frame->ch_layout, &m.encoder->ch_layout), "Cannot set channels");
  check(av_frame_get_buffer(m.frame, 0), "Cannot allocate an audio frame");
  m.fifo = av_audio_fifo_alloc(m.encoder->sample_fmt, f.channels, m.frameSize * 8);
  if (!m.fifo) throw MediaError("Cannot allocate the audio buffer");
  m.packet = av_packet_alloc();
  check(avio_open(&m.muxer->pb, path.c_str(), AVIO_FLAG_WRITE), "Cannot create the file");
}

void SoundFileSink::writeAudio(const float* interleaved, int frames, int sourceRate,
                               double startSeconds) {
  (void)startSeconds;  // a sound file starts with its first sample
  Impl& m = *impl_;
  if (!m.headerWritten) {
    // Tags go in the header, so it waits for the first sound (tags are set before it flows).
    if (!m.tags.title.empty()) av_dict_set(&m.muxer->metadata, "title", m.tags.title.c_str(), 0);
    if (!m.tags.artist.empty()) av_dict_set(&m.muxer->metadata, "artist", m.tags.artist.c_str(), 0);
    AVDictionary* options = nullptr;
    if (std::string(m.muxer->oformat->name) == "ipod")
      av_dict_set(&options, "movflags", "+faststart", 0);
    const int written = avformat_write_header(m.muxer, &options);
    av_dict_free(&options);
    check(written, "Cannot write the sound file's header");
    m.headerWritten = true;
  }
  if (!m.resampler || m.resamplerRate != sourceRate) {
    swr_free(&m.resampler);
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, m.format.channels);
    check(swr_alloc_set_opts2(&m.resampler, &layout, m.encoder->sample_fmt, m.format.sampleRate,
                              &layout, AV_SAMPLE_FMT_FLT, sourceRate, 0, nullptr),
          "Cannot set up audio conversion");
    check(swr_init(m.resampler), "Cannot set up audio conversion");
    m.resamplerRate = sourceRate;
  }
  const int room = swr_get_out_samples(m.resampler, frames);
  if (room > m.convertedCapacity) {
    if (m.converted) {
      av_freep(&m.converted[0]);
      av_freep(&m.converted);
    }
    check(av_samples_alloc_array_and_samples(&m.converted, nullptr, m.format.channels, room,
                                             m.encoder->sample_fmt, 0),
          "Cannot allocate audio conversion buffers");
    m.convertedCapacity = room;
  }
  const auto* input = reinterpret_cast<const std::uint8_t*>(interleaved);
  const int out = swr_convert(m.resampler, m.converted, room, &input, frames);
  check(out, "Audio conversion failed");
  check(av_audio_fifo_write(m.fifo, reinterpret_cast<void**>(m.converted), out),
        "Cannot buffer audio");
  m.encodeFrames(false);
}

void SoundFileSink::setTags(const MediaTags& tags) {
  impl_->tags = tags;
}

void SoundFileSink::close() {
  Impl& m = *impl_;
  if (!m.headerWritten) writeAudio(nullptr, 0, m.format.sampleRate, 0.0);
  m.encodeFrames(true);
  check(avcodec_send_frame(m.encoder, nullptr), "Cannot flush the sound encoder");
  m.drain();
  check(av_write_trailer(m.muxer), "Cannot complete the sound file");
  check(avio_closep(&m.muxer->pb), "Cannot close the sound file");
  m.release();
}

void SoundFileSink::abandon() noexcept {
  impl_->release();
}

}  // namespace orbitone
