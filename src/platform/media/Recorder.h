#pragma once
// A recording in progress: takes video frames from the frame loop and audio blocks from the audio
// thread, and encodes them on a thread of its own so neither ever waits for the encoder.
//
// Video frames wait in a bounded pool; when the encoder falls that far behind, newer frames are
// dropped (the previous picture simply lasts longer) and the log says so. Audio goes through a
// lock-free ring with seconds of headroom and is drained first, so it is the last thing to suffer.
// A write error ends the recording: the error is logged and finishing yields no path.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/EncodingSink.h"
#include "platform/media/RecordingResult.h"
#include "platform/render/YuvPlanes.h"

namespace orbitone {

class RecorderState;
struct QueuedFrame;

class Recorder {
 public:
  virtual ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  const RecordingFormat& format() const { return format_; }
  int frameWidth() const { return format_.width; }
  int frameHeight() const { return format_.height; }
  int sampleRate() const { return format_.sampleRate; }
  int channelCount() const { return format_.channels; }
  // Where the file is being written (and where it stays once finished).
  const std::string& path() const { return path_; }

  // Main thread, before audio flows: the rate of the blocks addAudio will receive. Defaults to
  // the recording's own rate; a different rate is converted on the encoder thread.
  void setAudioSourceRate(int sampleRate);

  // The frame index (at the recording's frame rate) a picture stamped `seconds` would fill.
  std::int64_t frameIndexAt(double seconds) const;
  // Main thread. Whether a frame stamped `seconds` would be kept: frames are kept at the
  // recording's frame rate, so a faster frame loop need not render the others.
  bool wantsFrameAt(double seconds) const;
  // Main thread. Copies the frame; `topRow` points at the first pixel of the top row and
  // `rowStride` is the byte step to the next row down (negative for bottom-up read-backs).
  void addFrame(const std::uint8_t* topRow, std::ptrdiff_t rowStride, double seconds);
  // Main thread. Lets `paint` write the frame stamped `seconds` straight into the encoder's
  // planes (encoded size, colour matrix by size), with no copy and no conversion. False when the
  // frame is not wanted or was dropped; then `paint` is not called.
  template <class Paint>
  bool addYuvFrame(double seconds, Paint& paint) {
    return addYuvFrameErased(
        seconds, [](void* p, const YuvPlanes& planes) { (*static_cast<Paint*>(p))(planes); },
        &paint);
  }
  // Main thread, before finish (before sound flows, for sound files, whose header holds them):
  // the title and artist the finished file carries.
  void setTags(MediaTags tags);

  // Main thread, before audio flows: addAudio is called by the frame loop (no sound card), so
  // it may wait for the encoder when the ring is full instead of dropping sound.
  void waitForAudioRoom(bool wait);
  // Main thread, before frames and audio flow: an offline run (a stepped frame loop without a
  // sound card). Frames and sound then wait for the encoder instead of being dropped, so the
  // file holds every frame whatever the encoder's pace, and nobody needs to watch the queue.
  void setBlocking(bool blocking);
  // Audio thread: never locks or allocates, and never blocks unless waitForAudioRoom was set.
  // `channels` may differ from the recording's.
  void addAudio(const float* interleaved, int frames, int channels, double seconds) noexcept;

  // Completes the file in the background. Calling it again, or after cancel, returns the same
  // result without doing anything more.
  std::shared_ptr<const RecordingResult> finish();
  // The outcome so far, finishing nothing: done before finish() only when the recording failed
  // (a write error), so a caller can stop feeding it at once.
  std::shared_ptr<const RecordingResult> result() const;
  // Main thread: waits until the encoder has opened the file, so a file that cannot be made is
  // known at once. False when the recording failed (result() says why).
  bool waitUntilOpen() const;
  // Abandons the recording and deletes its file. Harmless when repeated or after finish (a file
  // being finished is kept). A recorder destroyed without finish cancels itself.
  void cancel();

  // Frames dropped because the encoder was behind, so far.
  std::int64_t droppedFrames() const;
  // Frames waiting for the encoder, and how many may wait before new ones are dropped.
  std::size_t queuedFrames() const;
  std::size_t frameBacklogCapacity() const;
  // Main thread, offline runs: blocks until the encoder has room for frames again (less than
  // half the backlog queued) or the recording ends, so a run faster than the encoder never
  // drops a frame. Returns at once when there is room.
  void waitForRoom();

 protected:
  Recorder(RecordingFormat format, std::string path, std::unique_ptr<EncodingSink> sink);

 private:
  bool addYuvFrameErased(double seconds, void (*paint)(void*, const YuvPlanes&), void* context);
  QueuedFrame* claimFrame();
  void queueFrame(QueuedFrame* frame, double seconds);

  RecordingFormat format_;
  std::string path_;
  std::shared_ptr<RecorderState> state_;
  std::int64_t lastSlot_ = -1;  // main thread
  bool blocking_ = false;       // main thread
  bool warnedBacklog_ = false;  // main thread
};

}  // namespace orbitone
