#pragma once
// One open audio file and its decoder, shared by the whole-file decode, the counting pass of a
// long file and the reader that streams it, so all three turn packets into the same samples.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioType.h"
#include "platform/audio/SongFile.h"
#include "platform/audio/SongProblem.h"

struct SwrContext;

namespace orbitone {

// Converts decoded frames to interleaved float at one fixed output format. The first frame
// fixes that format unless it was fixed beforehand; a frame of another rate, layout or sample
// format re-configures the resampler after draining what the old set-up still holds.
class FrameConverter {
 public:
  FrameConverter() = default;
  ~FrameConverter();
  FrameConverter(const FrameConverter&) = delete;
  FrameConverter& operator=(const FrameConverter&) = delete;

  // Fixes the output format before the first frame (a reader resuming a file mid-way).
  void fixOutput(int rate, int channels);
  int outRate() const { return outRate_; }
  int outChannels() const { return outLayout_.nb_channels; }

  // Appends the frame's samples, taken to be at `rate`, to `out`; negative FFmpeg code on
  // failure.
  int append(const AVFrame& frame, int rate, std::vector<float>& out);
  // Appends whatever the resampler still holds.
  int drain(std::vector<float>& out);
  // Forgets what the resampler holds (after a seek), keeping the output format.
  void reset();

 private:
  int configure(const AVChannelLayout& layout, int rate, int format);

  SwrContext* resampler_ = nullptr;
  AVChannelLayout inLayout_{};
  AVChannelLayout outLayout_{};
  int inRate_ = 0;
  int inFormat_ = -1;
  int outRate_ = 0;
};

// Owns every FFmpeg object of one open file so each early return cleans up.
class AudioFileSession {
 public:
  static constexpr const char* kCancelled = "load cancelled";

  AudioFileSession();
  ~AudioFileSession();
  AudioFileSession(const AudioFileSession&) = delete;
  AudioFileSession& operator=(const AudioFileSession&) = delete;

  // Opens `path` as `type` and its best audio stream's decoder; empty on success, else the
  // reason in the words the player shows (songProblemText, or kCancelled); problem() holds the
  // cause. `cancel` interrupts the file's reads.
  std::string open(const std::string& path, AudioType type, const std::atomic<bool>* cancel);
  SongProblem problem() const { return problem_; }

  // Why an opened file gave no sound, judged from what its reads saw and what it holds.
  SongProblem noSoundReason() const;
  // The words for `problem` about this file.
  std::string describe(SongProblem problem) const;
  SongFile& file() { return file_; }

  // Reads the next packet of any stream into packet(): 0, AVERROR_EOF or another error.
  // A packet of another stream (a music video's pictures) counts as finding sound: the file is
  // what it says it is.
  int readPacket() {
    const int rc = av_read_frame(format_, packet_);
    if (rc >= 0 && !packetIsAudio()) file_.foundSound();
    return rc;
  }
  AVPacket& packet() { return *packet_; }
  bool packetIsAudio() const { return packet_->stream_index == streamIndex_; }
  // Sends packet() (nullptr: the end of the stream) and appends every frame it gives to `out`.
  // False when the packet did not decode.
  bool decodePacket(std::vector<float>& out, bool endOfStream = false);
  void drain(std::vector<float>& out) { converter_.drain(out); }
  // Empties the decoder and resampler after a jump in the file.
  void flush();

  AVFormatContext* format() const { return format_; }
  AVCodecContext* codec() const { return codec_; }
  AVStream* stream() const { return format_->streams[streamIndex_]; }
  int streamIndex() const { return streamIndex_; }
  FrameConverter& converter() { return converter_; }

 private:
  SongProblem openFile(const std::string& path, AudioType type);
  int receiveFrames(std::vector<float>& out);

  SongFile file_;  // closed after the demuxer, in the destructor's body
  std::string name_;
  std::string detail_;         // the codec of NoDecoder
  std::string libraryDetail_;  // what the library said, for the developer log
  AudioType type_ = AudioType::Unknown;
  const std::atomic<bool>* cancel_ = nullptr;
  SongProblem problem_ = SongProblem::None;
  bool opening_ = false;  // a failure now is one of the header, not of the sound

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int streamIndex_ = -1;
  FrameConverter converter_;
};

}  // namespace orbitone
