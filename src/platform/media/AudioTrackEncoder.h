#pragma once
// The sound track of a file being written: float samples at any rate go in, are converted to
// the encoder's rate and sample format, cut into its frames, and leave as packets of the track.
// The movie sink and the sound file sink both write their sound through one of these.
#include <cstdint>

struct AVCodecContext;
struct AVFormatContext;
struct AVStream;
struct AVFrame;
struct AVPacket;
struct AVAudioFifo;
struct SwrContext;

namespace orbitone {

class AudioTrackEncoder {
 public:
  AudioTrackEncoder() = default;
  ~AudioTrackEncoder() { release(); }
  AudioTrackEncoder(const AudioTrackEncoder&) = delete;
  AudioTrackEncoder& operator=(const AudioTrackEncoder&) = delete;

  // Takes an opened encoder (its rate, channels and sample format set) and adds its track to
  // `muxer`. Throws MediaError.
  void attach(AVFormatContext* muxer, AVCodecContext* openedEncoder);
  bool attached() const { return encoder_ != nullptr; }
  AVCodecContext* encoder() const { return encoder_; }

  // The time stamp, in samples, of the next sample written.
  void startAt(std::int64_t pts) { nextPts_ = pts; }
  // Interleaved float frames at `sourceRate`; whole encoder frames are encoded as they fill.
  void write(const float* interleaved, int frames, int sourceRate);
  // Encodes what the converter and the last short frame still hold, and flushes the encoder.
  void finish();
  void release() noexcept;

 private:
  void openConverter(int sourceRate);
  void encodeFrames(bool includePartial);
  void drain();

  AVFormatContext* muxer_ = nullptr;
  AVCodecContext* encoder_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVAudioFifo* fifo_ = nullptr;
  SwrContext* converter_ = nullptr;
  int converterRate_ = 0;
  std::uint8_t** converted_ = nullptr;
  int convertedCapacity_ = 0;
  int frameSize_ = 1024;
  int channels_ = 0;
  std::int64_t nextPts_ = 0;
};

}  // namespace orbitone
