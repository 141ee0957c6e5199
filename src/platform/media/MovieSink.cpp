#include "platform/media/MovieSink.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/media/AudioTrackEncoder.h"
#include "platform/media/MediaError.h"
#include "platform/media/Mp4Finalizer.h"
#include "platform/render/YuvPlanes.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace orbitone {

namespace {

// One setting for the whole process, atomic because a sink may open on another thread than the one
// that sets it. A change does not touch encoders that are already open.
std::atomic<bool> gFastAudioCoder{false};

void check(int code, const char* what) {
  if (code < 0) throw MediaError(ffmpegErrorText(what, code));
}

}  // namespace

struct MovieSink::Impl {
  RecordingFormat format;
  std::string path;
  MediaTags tags;
  AVFormatContext* muxer = nullptr;
  AVCodecContext* video = nullptr;
  AVStream* videoStream = nullptr;
  AVFrame* picture = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  AudioTrackEncoder sound;
  std::int64_t gopFrames = 1;
  // Keyframe groups are counted from this slot; -1 until a picture has been sent.
  std::int64_t firstSlot = -1;
  // Starting below zero makes the first picture, which is in group 0, a keyframe.
  std::int64_t lastKeyGroup = -1;
  bool audioStarted = false;

  ~Impl() { release(); }
  void sendPicture(std::int64_t slot);

  // Copes with a half-built state, and leaves the FFmpeg pointers null so that the destructor
  // finds nothing to free twice. The file is closed separately because avformat_free_context()
  // does not do it.
  void release() noexcept {
    if (muxer) {
      if (muxer->pb) avio_closep(&muxer->pb);
      avformat_free_context(muxer);
      muxer = nullptr;
    }
    avcodec_free_context(&video);
    av_frame_free(&picture);
    av_packet_free(&packet);
    sws_freeContext(scaler);
    scaler = nullptr;
    sound.release();
  }

  void openVideo() {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) throw MediaError("The H.264 encoder (libx264) is not available");
    video = avcodec_alloc_context3(codec);
    video->width = format.encodedWidth();
    video->height = format.encodedHeight();
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    // Studio range in the matrix players assume for the size, said in the stream as well.
    const bool hd = colorMatrixForSize(video->width, video->height) == ColorMatrix::Bt709;
    video->colorspace = hd ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
    video->color_primaries = hd ? AVCOL_PRI_BT709 : AVCOL_PRI_SMPTE170M;
    video->color_trc = hd ? AVCOL_TRC_BT709 : AVCOL_TRC_SMPTE170M;
    video->color_range = AVCOL_RANGE_MPEG;
    const AVRational rate = av_d2q(format.frameRate, 100000);
    video->time_base = av_inv_q(rate);
    video->framerate = rate;
    gopFrames =
        std::max<std::int64_t>(1, std::llround(format.keyframeIntervalSeconds * format.frameRate));
    video->gop_size = static_cast<int>(gopFrames);
    video->keyint_min = static_cast<int>(gopFrames);
    video->bit_rate = std::max(format.videoBitRate, kMinVideoBitRate);
    // No reordered frames: every packet's decode time is its presentation time, so the first
    // picture starts at zero in the fragmented file and in the final one alike.
    video->max_b_frames = 0;
    if (muxer->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    // The bit rate is a ceiling, not just an average: a one-second buffer keeps busy scenes
    // from running over it (they overshot by a quarter), which players and upload sites count on.
    video->rc_max_rate = video->bit_rate;
    video->rc_buffer_size = static_cast<int>(std::min<std::int64_t>(video->bit_rate, INT32_MAX));
    av_dict_set(&options, "preset", x264PresetFor(video->width, video->height), 0);
    // Keyframes exactly on the interval: no extra ones at scene cuts. The fastest presets turn
    // off the deblocking filter and adaptive quantisation, which is what left blocks in the dark
    // glow; both come back (quantisation biased towards dark areas) for a few per cent of time.
    av_dict_set(&options, "x264-params", "scenecut=0:aq-mode=3:aq-strength=1.0:deblock=0,0", 0);
    av_dict_set(&options, "forced-idr", "1", 0);
    const int opened = avcodec_open2(video, codec, &options);
    av_dict_free(&options);
    check(opened, "Cannot open the H.264 encoder");

    videoStream = avformat_new_stream(muxer, nullptr);
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = rate;
    check(avcodec_parameters_from_context(videoStream->codecpar, video),
          "Cannot describe the video track");

    picture = av_frame_alloc();
    picture->format = video->pix_fmt;
    picture->width = video->width;
    picture->height = video->height;
    check(av_frame_get_buffer(picture, 0), "Cannot allocate a video frame");
    scaler =
        sws_getContext(format.width, format.height, AV_PIX_FMT_RGBA, video->width, video->height,
                       AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) throw MediaError("Cannot convert RGBA frames to YUV");
    sws_setColorspaceDetails(scaler, sws_getCoefficients(SWS_CS_DEFAULT), 0,
                             sws_getCoefficients(hd ? SWS_CS_ITU709 : SWS_CS_ITU601), 0, 0, 1 << 16,
                             1 << 16);
  }

  void openAudio() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) throw MediaError("The AAC encoder is not available");
    // The list ends with a 0; without a list the check is left to avcodec_open2().
    if (codec->supported_samplerates) {
      bool supported = false;
      for (const int* r = codec->supported_samplerates; *r; ++r)
        supported |= *r == format.sampleRate;
      if (!supported)
        throw MediaError("AAC cannot encode at " + std::to_string(format.sampleRate) + " Hz");
    }
    AVCodecContext* audio = avcodec_alloc_context3(codec);
    if (!audio) throw MediaError("Cannot allocate the AAC encoder");
    audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio->sample_rate = format.sampleRate;
    av_channel_layout_default(&audio->ch_layout, format.channels);
    audio->bit_rate = format.audioBitRate;
    audio->time_base = AVRational{1, format.sampleRate};
    if (muxer->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (gFastAudioCoder.load()) av_dict_set(&options, "aac_coder", "fast", 0);
    const int opened = avcodec_open2(audio, codec, &options);
    av_dict_free(&options);
    // `sound` does not hold the context yet, so release() would miss it; it has to be freed before
    // check() throws.
    if (opened < 0) avcodec_free_context(&audio);
    check(opened, "Cannot open the AAC encoder");
    sound.attach(muxer, audio);
  }

  // Moves finished packets to the muxer. EAGAIN means the encoder wants more input first, EOF that
  // a flush is complete; both are normal ends. One packet serves for all, since
  // av_interleaved_write_frame() takes its data over and leaves it blank.
  void drain(AVCodecContext* encoder, AVStream* stream) {
    for (;;) {
      const int code = avcodec_receive_packet(encoder, packet);
      if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return;
      check(code, "Encoding failed");
      // The muxer may choose another time base when it writes the header: stamp 45 at 1/30 s
      // becomes 23040 at 1/15360 s.
      av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
      packet->stream_index = stream->index;
      check(av_interleaved_write_frame(muxer, packet), "Cannot write to the recording");
    }
  }
};

MovieSink::MovieSink(const RecordingFormat& format) : impl_(std::make_unique<Impl>()) {
  impl_->format = format;
}

MovieSink::~MovieSink() = default;

// Tracks must be added before the header is written, and the file must be open by then. On an
// exception the sink keeps its partial state until abandon() or the destructor.
void MovieSink::open(const std::string& path) {
  Impl& m = *impl_;
  m.path = path;
  const RecordingFormat& f = m.format;
  if (f.channels < 1 || f.sampleRate < 1) throw MediaError("A recording needs sound channels");
  check(avformat_alloc_output_context2(&m.muxer, nullptr, "mp4", path.c_str()),
        "Cannot create the MP4 muxer");
  if (f.hasVideo()) m.openVideo();
  m.openAudio();
  m.packet = av_packet_alloc();
  check(avio_open(&m.muxer->pb, path.c_str(), AVIO_FLAG_WRITE), "Cannot create the file");
  // Each fragment goes to disk as soon as it is complete, so a killed process leaves a file that
  // plays up to its last fragment.
  m.muxer->flags |= AVFMT_FLAG_FLUSH_PACKETS;
  AVDictionary* options = nullptr;
  // A fragment starts at each video keyframe, and the index written up front holds no samples, so
  // the file does not depend on a final index.
  av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
  const int written = avformat_write_header(m.muxer, &options);
  av_dict_free(&options);
  check(written, "Cannot write the MP4 header");
}

// Only the first call's `startSeconds` counts: 0.5 s at 48 kHz starts the track at sample 24000
// plus the padding.
void MovieSink::writeAudio(const float* interleaved, int frames, int sourceRate,
                           double startSeconds) {
  Impl& m = *impl_;
  if (!m.audioStarted) {
    // The encoder stamps its packets `initial_padding` samples early; starting there keeps every
    // time stamp of the fragmented file at or after zero, so the muxer shifts no track.
    m.sound.startAt(std::max<std::int64_t>(0, std::llround(startSeconds * m.format.sampleRate)) +
                    m.sound.encoder()->initial_padding);
    m.audioStarted = true;
  }
  m.sound.write(interleaved, frames, sourceRate);
}

void MovieSink::writeFrame(const std::uint8_t* rgba, std::int64_t slot) {
  Impl& m = *impl_;
  if (!m.video) return;
  // The encoder may still refer to the previous picture's memory; in that case this swaps in a new
  // buffer instead of overwriting it.
  check(av_frame_make_writable(m.picture), "Cannot reuse the video frame");
  const uint8_t* planes[1] = {rgba};
  const int strides[1] = {m.format.width * 4};
  sws_scale(m.scaler, planes, strides, 0, m.format.height, m.picture->data, m.picture->linesize);
  m.sendPicture(slot);
}

// Expects the Y, U and V planes back to back without padding, at the encoded size: for 1280x720
// that is 921600 bytes of Y, then 230400 each of U and V. Rows are copied singly because FFmpeg's
// rows may be longer than the picture is wide.
void MovieSink::writeYuvFrame(const std::uint8_t* planes, std::int64_t slot) {
  Impl& m = *impl_;
  if (!m.video) return;
  check(av_frame_make_writable(m.picture), "Cannot reuse the video frame");
  const int w = m.video->width;
  const int h = m.video->height;
  const std::uint8_t* source = planes;
  for (int p = 0; p < 3; ++p) {
    const int pw = p == 0 ? w : w / 2;
    const int ph = p == 0 ? h : h / 2;
    for (int y = 0; y < ph; ++y)
      std::memcpy(m.picture->data[p] + static_cast<std::ptrdiff_t>(y) * m.picture->linesize[p],
                  source + static_cast<std::size_t>(y) * pw, static_cast<std::size_t>(pw));
    source += static_cast<std::size_t>(pw) * ph;
  }
  m.sendPicture(slot);
}

void MovieSink::Impl::sendPicture(std::int64_t slot) {
  Impl& m = *this;
  if (m.firstSlot < 0) m.firstSlot = slot;
  // Keyframes follow the clock, not the frame count, so dropped frames cannot shift them.
  const std::int64_t group = (slot - m.firstSlot) / m.gopFrames;
  // With 60 frames per group and first slot 5, slot 65 opens group 1. If it was dropped, slot 66
  // becomes the keyframe instead.
  m.picture->pict_type = group > m.lastKeyGroup ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
  m.lastKeyGroup = std::max(m.lastKeyGroup, group);
  m.picture->pts = slot;
  check(avcodec_send_frame(m.video, m.picture), "Cannot encode video");
  m.drain(m.video, m.videoStream);
}

void MovieSink::close() {
  Impl& m = *impl_;
  if (m.sound.attached()) m.sound.finish();
  if (m.video) {
    // A null picture tells the encoder that no more follow, so drain() can fetch the packets it
    // still holds.
    check(avcodec_send_frame(m.video, nullptr), "Cannot flush the video encoder");
    m.drain(m.video, m.videoStream);
  }
  check(av_write_trailer(m.muxer), "Cannot complete the recording");
  check(avio_closep(&m.muxer->pb), "Cannot close the recording");
  // Read now, because release() frees the encoder.
  const int primingSamples = m.sound.attached() ? m.sound.encoder()->initial_padding : 0;
  m.release();

  // Written beside the recording, so that the rename stays in one folder and the fragmented file
  // remains untouched until the plain one is complete.
  const std::string plain = m.path + ".finishing";
  try {
    rewriteAsPlainMp4(m.path, plain, primingSamples, m.tags);
    std::filesystem::rename(plain, m.path);
  } catch (const std::exception& e) {
    // The fragmented file is complete and plays; only the index at the front is missing.
    std::error_code ec;
    std::filesystem::remove(plain, ec);
    if (!std::filesystem::exists(m.path, ec)) throw MediaError(e.what());
    logWarning("Recording kept as fragmented MP4: ", e.what());
  }
}

void MovieSink::useFastAudioCoder(bool fast) {
  gFastAudioCoder.store(fast);
}

void MovieSink::setTags(const MediaTags& tags) {
  impl_->tags = tags;
}

// Writes no trailer and leaves the file on disk; removing it is up to the caller.
void MovieSink::abandon() noexcept {
  impl_->release();
}

}  // namespace orbitone
