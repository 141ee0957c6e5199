/*
 * Encodes float sound through FFmpeg into a file whose muxer and encoder follow from the path's
 * extension. Opening prepares the encoder and the output file, but the container header is written
 * only by the first audio write, or by close when no sound came. Closing then finishes the
 * encoder, writes the trailer and closes the file, in that order. Failures are thrown as
 * MediaError, and whatever is still held is freed by abandoning or destroying the sink.
 */
#include "platform/media/SoundFileSink.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/media/AudioTrackEncoder.h"
#include "platform/media/MediaError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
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
// Looked up by extension; the other two names are FFmpeg's own and must match its muxer and
// encoder registries exactly.
constexpr Kind kKinds[] = {
    {".m4a", "ipod", "aac"},
    {".wav", "wav", "pcm_s16le"},
    {".flac", "flac", "flac"},
    {".mp3", "mp3", "libmp3lame"},
};

// Ignores case, so "Mix.WAV" finds ".wav"; an unknown or absent extension gives null.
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
  // A codec that lists no formats is given planar float. One that lists only integer formats, such
  // as 16-bit PCM, falls through to its first entry.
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
  AudioTrackEncoder sound;
  bool headerWritten = false;

  ~Impl() { release(); }

  // The file handle hangs off the muxer and is not closed by freeing the context, so it goes
  // first. Pointers are cleared along the way, which lets close, abandon and the destructor all
  // end here.
  void release() noexcept {
    if (muxer) {
      if (muxer->pb) avio_closep(&muxer->pb);
      avformat_free_context(muxer);
      muxer = nullptr;
    }
    sound.release();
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
  AVCodecContext* encoder = avcodec_alloc_context3(codec);
  if (!encoder) throw MediaError("Cannot allocate the sound encoder");
  encoder->sample_fmt = sampleFormatFor(codec);
  encoder->sample_rate = f.sampleRate;
  av_channel_layout_default(&encoder->ch_layout, f.channels);
  // PCM and FLAC sizes follow from the sound itself, so the requested bit rate is set only for the
  // lossy encoders.
  if (codec->id != AV_CODEC_ID_PCM_S16LE && codec->id != AV_CODEC_ID_FLAC)
    encoder->bit_rate = f.audioBitRate;
  // One tick is one sample: at 48000 Hz, a timestamp of 48000 is one second.
  encoder->time_base = AVRational{1, f.sampleRate};
  // Containers such as MP4 keep the codec setup in their header, so the encoder must supply it up
  // front instead of repeating it in the stream. This has to be set before the encoder is opened.
  if (m.muxer->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  if (codec->id == AV_CODEC_ID_AAC) av_dict_set(&options, "aac_coder", "fast", 0);
  const int opened = avcodec_open2(encoder, codec, &options);
  av_dict_free(&options);
  // The encoder has not been attached yet, so on failure it must be freed here, before check
  // throws.
  if (opened < 0) avcodec_free_context(&encoder);
  check(opened, "Cannot open the sound encoder");
  m.sound.attach(m.muxer, encoder);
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
    // Moves the MP4 index to the front when the trailer is written, so playback can start before
    // the whole file has loaded.
    if (std::string(m.muxer->oformat->name) == "ipod")
      av_dict_set(&options, "movflags", "+faststart", 0);
    const int written = avformat_write_header(m.muxer, &options);
    av_dict_free(&options);
    check(written, "Cannot write the sound file's header");
    m.headerWritten = true;
  }
  m.sound.write(interleaved, frames, sourceRate);
}

void SoundFileSink::setTags(const MediaTags& tags) {
  impl_->tags = tags;
}

void SoundFileSink::close() {
  Impl& m = *impl_;
  // A recording without sound still needs its header, since a trailer may only follow one; this
  // call with no frames writes it and the tags.
  if (!m.headerWritten) writeAudio(nullptr, 0, m.format.sampleRate, 0.0);
  m.sound.finish();
  check(av_write_trailer(m.muxer), "Cannot complete the sound file");
  // Closed here and not left to release, because release ignores the result and a failed last
  // write would go unnoticed. The pointer is cleared, so release does not close it again.
  check(avio_closep(&m.muxer->pb), "Cannot close the sound file");
  m.release();
}

void SoundFileSink::abandon() noexcept {
  impl_->release();
}

}  // namespace orbitone
