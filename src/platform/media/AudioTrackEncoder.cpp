/*
 * Converts float samples, collects them in a FIFO and cuts them into frames whose packets go to
 * the muxer. The path is write, encodeFrames, drain; finish sends the leftovers down the same path
 * and then flushes the encoder. attach must come first, because write and finish use the encoder,
 * the FIFO and the stream without testing them. The encoder is owned here and freed by release,
 * while the muxer and its stream are merely forgotten.
 */
#include "platform/media/AudioTrackEncoder.h"

#include <algorithm>

#include "platform/media/MediaError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace orbitone {

namespace {

void check(int code, const char* what) {
  if (code < 0) throw MediaError(ffmpegErrorText(what, code));
}

}  // namespace

// The encoder is stored before the first step that can throw, so release frees it along with
// whatever was allocated by then. Call this before the muxer's header is written, since a new
// stream has to be part of it. The time stamp counter is left as it is; startAt sets it.
void AudioTrackEncoder::attach(AVFormatContext* muxer, AVCodecContext* openedEncoder) {
  release();
  muxer_ = muxer;
  encoder_ = openedEncoder;
  channels_ = encoder_->ch_layout.nb_channels;
  // Encoders that take frames of any size get a block of a useful size.
  frameSize_ = encoder_->frame_size > 0 ? encoder_->frame_size : 4096;
  stream_ = avformat_new_stream(muxer_, nullptr);
  if (!stream_) throw MediaError("Cannot add the sound track");
  stream_->time_base = encoder_->time_base;
  check(avcodec_parameters_from_context(stream_->codecpar, encoder_),
        "Cannot describe the sound track");
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!frame_ || !packet_) throw MediaError("Cannot allocate an audio frame");
  frame_->format = encoder_->sample_fmt;
  frame_->nb_samples = frameSize_;
  frame_->sample_rate = encoder_->sample_rate;
  check(av_channel_layout_copy(&frame_->ch_layout, &encoder_->ch_layout), "Cannot set channels");
  // Sizes the buffers from the format, sample count and layout, so those have to be set above.
  check(av_frame_get_buffer(frame_, 0), "Cannot allocate an audio frame");
  // Eight frames is a starting size; av_audio_fifo_write enlarges the FIFO when more comes in.
  fifo_ = av_audio_fifo_alloc(encoder_->sample_fmt, channels_, frameSize_ * 8);
  if (!fifo_) throw MediaError("Cannot allocate the audio buffer");
}

void AudioTrackEncoder::release() noexcept {
  avcodec_free_context(&encoder_);
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  swr_free(&converter_);
  // This call takes the pointer by value, unlike the frees above, so it is cleared by hand and
  // release can run again.
  if (fifo_) av_audio_fifo_free(fifo_);
  fifo_ = nullptr;
  if (converted_) {
    // The sample planes share one block that begins at converted_[0]; it goes first, then the
    // array of plane pointers.
    av_freep(&converted_[0]);
    av_freep(&converted_);
  }
  convertedCapacity_ = 0;
  converterRate_ = 0;
  stream_ = nullptr;
  muxer_ = nullptr;
}

void AudioTrackEncoder::openConverter(int sourceRate) {
  swr_free(&converter_);
  AVChannelLayout layout{};
  av_channel_layout_default(&layout, channels_);
  // Both sides get the same layout: rate and sample format change, channels do not, so callers
  // must pass samples in the encoder's channel count.
  check(swr_alloc_set_opts2(&converter_, &layout, encoder_->sample_fmt, encoder_->sample_rate,
                            &layout, AV_SAMPLE_FMT_FLT, sourceRate, 0, nullptr),
        "Cannot set up audio conversion");
  check(swr_init(converter_), "Cannot set up audio conversion");
  converterRate_ = sourceRate;
}

void AudioTrackEncoder::write(const float* interleaved, int frames, int sourceRate) {
  if (!converter_ || converterRate_ != sourceRate) openConverter(sourceRate);
  // An upper bound that also counts samples held back from earlier calls, so it can exceed what
  // this block alone would give.
  const int room = swr_get_out_samples(converter_, frames);
  if (room > convertedCapacity_) {
    if (converted_) {
      av_freep(&converted_[0]);
      av_freep(&converted_);
    }
    check(av_samples_alloc_array_and_samples(&converted_, nullptr, channels_, room,
                                             encoder_->sample_fmt, 0),
          "Cannot allocate audio conversion buffers");
    convertedCapacity_ = room;
  }
  const auto* input = reinterpret_cast<const std::uint8_t*>(interleaved);
  const int out = swr_convert(converter_, converted_, room, &input, frames);
  check(out, "Audio conversion failed");
  check(av_audio_fifo_write(fifo_, reinterpret_cast<void**>(converted_), out),
        "Cannot buffer audio");
  encodeFrames(false);
}

void AudioTrackEncoder::finish() {
  if (converter_) {
    // What the converter still holds belongs to the end of the sound.
    const int room = swr_get_out_samples(converter_, 0);
    if (room > 0 && room <= convertedCapacity_) {
      // A null input asks the converter for its delayed samples.
      const int out = swr_convert(converter_, converted_, room, nullptr, 0);
      if (out > 0) av_audio_fifo_write(fifo_, reinterpret_cast<void**>(converted_), out);
    }
  }
  encodeFrames(true);
  // A null frame starts the encoder's draining, after which it accepts no further frames.
  check(avcodec_send_frame(encoder_, nullptr), "Cannot flush the sound encoder");
  drain();
}

void AudioTrackEncoder::encodeFrames(bool includePartial) {
  const int capabilities = encoder_->codec->capabilities;
  const bool anySize = capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
  const bool shortLast = capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
  for (;;) {
    const int available = av_audio_fifo_size(fifo_);
    // Without includePartial a remainder waits for the next write: 2500 samples at a frame size of
    // 1024 make 2 frames and leave 452.
    if (available <= 0 || (available < frameSize_ && !includePartial)) return;
    const int take = std::min(available, frameSize_);
    // Writable at full size: the encoder may still hold the last frame's buffer.
    frame_->nb_samples = frameSize_;
    check(av_frame_make_writable(frame_), "Cannot reuse the audio frame");
    // A fixed-size encoder takes a short last frame only when it says so: pad it with silence.
    frame_->nb_samples = (take < frameSize_ && !shortLast && !anySize) ? frameSize_ : take;
    // If those 452 samples are the end of the sound, 572 samples of silence fill the frame.
    if (frame_->nb_samples > take)
      av_samples_set_silence(frame_->data, take, frame_->nb_samples - take, channels_,
                             encoder_->sample_fmt);
    av_audio_fifo_read(fifo_, reinterpret_cast<void**>(frame_->data), take);
    frame_->pts = nextPts_;
    // Counts real samples, without the padding.
    nextPts_ += take;
    check(avcodec_send_frame(encoder_, frame_), "Cannot encode audio");
    drain();
  }
}

void AudioTrackEncoder::drain() {
  for (;;) {
    const int code = avcodec_receive_packet(encoder_, packet_);
    // EAGAIN means the encoder wants more input and EOF that it is fully drained; both end the
    // loop normally.
    if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return;
    check(code, "Encoding failed");
    // The muxer may have replaced the stream's time base when it wrote the header, so packet times
    // are converted from the encoder's.
    av_packet_rescale_ts(packet_, encoder_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    // Takes over the packet's data and leaves packet_ blank, so the next round can reuse it
    // without an unref.
    check(av_interleaved_write_frame(muxer_, packet_), "Cannot write to the recording");
  }
}

}  // namespace orbitone
