/*
 * Encodes a recording on a background thread while the frame loop and the audio thread feed it.
 * Recorder is the feeding side and RecorderState is what both sides share: pictures pass through
 * claimFrame and queueFrame into a frame pool, sound through addAudio into a ring, and run()
 * drains both into the sink. Control travels as atomic flags that run() polls, with a wake() to
 * cut its idle wait short. Once `accepting` turns false, new frames and sound are turned away, and
 * the outcome is published through the shared RecordingResult.
 */
#include "platform/media/Recorder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/media/AudioRing.h"
#include "platform/media/BackgroundThreads.h"
#include "platform/media/FrameQueue.h"

namespace orbitone {

namespace {

// Memory the video backlog may take before frames are dropped: about 1.3 s of 1080p frames, and
// a few seconds at the small sizes.
constexpr std::size_t kFrameBacklogBytes = 256u << 20;
constexpr std::size_t kMaxQueuedFrames = 96;
constexpr std::size_t kMinQueuedFrames = 4;
// The audio ring holds this much sound, so only an encoder stalled for that long loses any.
constexpr double kAudioHeadroomSeconds = 10.0;
constexpr std::size_t kAudioChunkFrames = 4096;
constexpr auto kIdleWait = std::chrono::milliseconds(5);

std::size_t frameBytes(const RecordingFormat& f) {
  // RGBA at the recording's size; the YUV planes of the encoded size always fit.
  if (!f.hasVideo()) return 0;
  return std::max(static_cast<std::size_t>(f.width) * f.height * 4, f.yuvFrameBytes());
}

// The budget divided by the frame size, kept within the two limits. 1920x1080 takes 8,294,400
// bytes a frame and gets 32 frames; 640x360 would get 291 and is held to 96; 7680x4320 would get 2
// and is raised to 4, going over the budget. Sound-only formats have no frame bytes, so they
// return before the division.
std::size_t frameCapacity(const RecordingFormat& f) {
  const std::size_t bytes = frameBytes(f);
  if (bytes == 0) return 1;
  return std::clamp(kFrameBacklogBytes / bytes, kMinQueuedFrames, kMaxQueuedFrames);
}

// Frame k covers [k, k + 1) / fps; the small margin keeps i / fps from landing in slot i - 1.
std::int64_t slotAt(double seconds, double fps) {
  return static_cast<std::int64_t>(std::floor(seconds * fps + 1e-3));
}

// The ring holds sound at the source's rate, which may be above the recording's. The 48000 floor
// gives a 44100 Hz recording fed at 48000 Hz its full ten seconds: 480,000 frames.
std::size_t audioCapacity(const RecordingFormat& f) {
  const int rate = std::max(f.sampleRate, 48000);
  return static_cast<std::size_t>(rate * kAudioHeadroomSeconds);
}

}  // namespace

// Owned jointly by the Recorder and the encoder thread, so it outlives a Recorder destroyed while
// the file is still being written. The private members belong to the encoder thread once run() has
// started.
class RecorderState {
 public:
  RecorderState(RecordingFormat format, std::string path, std::unique_ptr<EncodingSink> sink)
      : sourceRate(format.sampleRate),
        audio(audioCapacity(format), std::max(1, format.channels)),
        frames(frameBytes(format), frameCapacity(format)),
        format_(format),
        path_(std::move(path)),
        sink_(std::move(sink)) {}

  void run();

  std::atomic<bool> accepting{true};
  std::atomic<bool> opened{false};
  std::atomic<bool> waitForRoom{false};
  std::atomic<bool> finishRequested{false};
  std::atomic<bool> cancelRequested{false};
  std::atomic<int> sourceRate;
  std::atomic<bool> audioStarted{false};
  std::atomic<double> audioStartSeconds{0.0};
  std::atomic<std::int64_t> lostAudioFrames{0};
  std::atomic<std::int64_t> droppedFrames{0};
  const std::shared_ptr<RecordingResult> result = std::make_shared<RecordingResult>();
  const std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
  AudioRing audio;
  FrameQueue frames;
  std::mutex tagsMutex;
  MediaTags tags;
  std::atomic<bool> tagsPending{false};

 private:
  bool drainAudio(std::vector<float>& chunk);
  void discardQueuedFrames();
  void fail(const std::string& message);
  void reportLostAudio();
  void removeFile() const;

  const RecordingFormat format_;
  const std::string path_;
  std::unique_ptr<EncodingSink> sink_;
  std::int64_t reportedLostAudio_ = 0;
};

void RecorderState::run() {
  std::vector<float> chunk(kAudioChunkFrames * static_cast<std::size_t>(audio.channels()));
  bool open = false;
  try {
    sink_->open(path_);
    open = true;
    opened.store(true);
  } catch (const std::exception& e) {
    // `open` stays false here, so the loop is skipped, but the closing steps at the end still run
    // and release anyone waiting.
    fail(e.what());
  }
  while (open) {
    // Tested before finishRequested, so finish() called after cancel() cannot bring the file back.
    if (cancelRequested.load()) {
      sink_->abandon();
      discardQueuedFrames();
      removeFile();
      result->fail("Recording cancelled");
      break;
    }
    try {
      // Sound first: it is what must never be lost, and it is cheap to encode.
      drainAudio(chunk);
      reportLostAudio();
      if (QueuedFrame* frame = frames.pop()) {
        if (frame->yuv)
          sink_->writeYuvFrame(frame->pixels.data(), frame->slot);
        else
          sink_->writeFrame(frame->pixels.data(), frame->slot);
        // One frame per pass: going back to the top drains the sound again before the next picture
        // is encoded.
        frames.recycle(frame);
        continue;
      }
      if (finishRequested.load() && !cancelRequested.load()) {
        while (drainAudio(chunk)) {
        }
        // A frame may have been pushed between the empty pop() above and the finish request. The
        // file is closed only when the queue is really empty; otherwise the next pass encodes that
        // frame.
        if (frames.queued() == 0) {
          {
            // Applied again even if drainAudio already did so, because tags may have been set
            // after the last sound, or there may have been no sound at all.
            std::lock_guard lock(tagsMutex);
            sink_->setTags(tags);
          }
          sink_->close();
          result->complete(path_);
          break;
        }
        continue;
      }
    } catch (const std::exception& e) {
      fail(e.what());
      break;
    }
    // addAudio does not wake this thread, so the short timeout is what bounds how long new sound
    // sits in the ring.
    frames.waitForWork(kIdleWait);
  }
  // A frame loop waiting for room must not wait for an encoder that has stopped.
  accepting.store(false);
  frames.close();
  ended->store(true);
}

// Reads until the ring is empty and tells whether there was anything: 10,000 waiting frames come
// out as 4096, 4096 and 1808. Sound arriving meanwhile is picked up too.
bool RecorderState::drainAudio(std::vector<float>& chunk) {
  bool any = false;
  for (;;) {
    const std::size_t got = audio.read(chunk.data(), kAudioChunkFrames);
    if (got == 0) return any;
    any = true;
    // Tags set before this sound reach the sink first: a sound file's header holds them.
    if (tagsPending.exchange(false)) {
      std::lock_guard lock(tagsMutex);
      sink_->setTags(tags);
    }
    sink_->writeAudio(chunk.data(), static_cast<int>(got), sourceRate.load(),
                      audioStartSeconds.load());
  }
}

void RecorderState::discardQueuedFrames() {
  while (QueuedFrame* frame = frames.pop()) frames.recycle(frame);
}

// Runs on the encoder thread because addAudio, which counts the loss, must not log. The counter is
// a running total and only the growth is logged: 300 and later 500 lost frames give warnings of
// 300 and 200.
void RecorderState::reportLostAudio() {
  const std::int64_t lost = lostAudioFrames.load();
  if (lost == reportedLostAudio_) return;
  logWarning("Recording to ", path_, " lost ", lost - reportedLostAudio_,
             " audio frames: the encoder fell ", kAudioHeadroomSeconds, " s behind");
  reportedLostAudio_ = lost;
}

// The result is failed last: once it reads as done, the main thread may act on it, and by then
// intake is off and the queue has been emptied.
void RecorderState::fail(const std::string& message) {
  accepting.store(false);
  sink_->abandon();
  discardQueuedFrames();
  logError("Recording to ", path_, " failed: ", message);
  result->fail(message);
}

void RecorderState::removeFile() const {
  // Only our own regular file: an explicit target such as a device node is never unlinked.
  std::error_code ec;
  // The error_code overloads do not throw. run() calls this outside its try block, where an
  // exception would end the process.
  if (std::filesystem::is_regular_file(path_, ec)) std::filesystem::remove(path_, ec);
}

Recorder::Recorder(RecordingFormat format, std::string path, std::unique_ptr<EncodingSink> sink)
    : format_(format),
      path_(std::move(path)),
      state_(std::make_shared<RecorderState>(format_, path_, std::move(sink))) {
  // The thread captures the state and not `this`, so the Recorder may be destroyed at any time
  // without joining it.
  auto state = state_;
  BackgroundThreads::adopt(std::thread([state] { state->run(); }), state->ended);
}

Recorder::~Recorder() {
  if (!state_->finishRequested.load()) cancel();
}

void Recorder::setAudioSourceRate(int sampleRate) {
  if (sampleRate > 0) state_->sourceRate.store(sampleRate);
}

// Accepts only a slot later than the last one queued. At 30 fps with slot 3 filled, 0.12 s is
// still slot 3 and is refused, while 0.14 s is slot 4 and is kept. A stamp may jump over slots.
bool Recorder::wantsFrameAt(double seconds) const {
  if (!format_.hasVideo() || !state_->accepting.load()) return false;
  return slotAt(seconds, format_.frameRate) > lastSlot_;
}

// Null means the encoder has stopped or the pool is full; only the second counts as a drop.
// lastSlot_ is not advanced by a drop, so a later picture for the same slot may still try.
QueuedFrame* Recorder::claimFrame() {
  RecorderState& s = *state_;
  QueuedFrame* frame = s.frames.acquire(blocking_);
  if (!frame) {
    if (!s.accepting.load()) return nullptr;  // the encoder has stopped: nothing to drop
    const auto dropped = ++s.droppedFrames;
    if (!warnedBacklog_ || dropped % 100 == 0)
      logWarning("Recording to ", path_, " is behind: ", s.frames.capacity(),
                 " video frames queued, ", dropped, " dropped so far");
    warnedBacklog_ = true;
  }
  return frame;
}

void Recorder::addFrame(const std::uint8_t* topRow, std::ptrdiff_t rowStride, double seconds) {
  if (!topRow || !wantsFrameAt(seconds)) return;
  QueuedFrame* frame = claimFrame();
  if (!frame) return;
  const std::size_t rowBytes = static_cast<std::size_t>(format_.width) * 4;
  for (int y = 0; y < format_.height; ++y)
    std::memcpy(frame->pixels.data() + y * rowBytes, topRow + y * rowStride, rowBytes);
  // Pool frames are reused, so the flag left by the previous use has to be overwritten.
  frame->yuv = false;
  queueFrame(frame, seconds);
}

bool Recorder::addYuvFrameErased(double seconds, void (*paint)(void*, const YuvPlanes&),
                                 void* context) {
  if (!wantsFrameAt(seconds)) return false;
  QueuedFrame* frame = claimFrame();
  if (!frame) return false;
  // Called before this function returns, which is why a bare pointer to the caller's `paint` is
  // enough.
  paint(context,
        packedYuvPlanes(frame->pixels.data(), format_.encodedWidth(), format_.encodedHeight()));
  frame->yuv = true;
  queueFrame(frame, seconds);
  return true;
}

void Recorder::setTags(MediaTags tags) {
  {
    std::lock_guard lock(state_->tagsMutex);
    state_->tags = std::move(tags);
  }
  // Raised after the tags are stored. The other way round, the encoder could clear the flag and
  // still read the old tags.
  state_->tagsPending.store(true);
  state_->frames.wake();
}

void Recorder::queueFrame(QueuedFrame* frame, double seconds) {
  RecorderState& s = *state_;
  // The slot must be set before push(), which hands the frame to the encoder thread.
  frame->slot = slotAt(seconds, format_.frameRate);
  lastSlot_ = frame->slot;
  s.frames.push(frame);
  const std::size_t queued = s.frames.queued();
  // Warns above half full and re-arms below a quarter, so a queue hovering around one level does
  // not flood the log. With 32 frames that is 17 and 7.
  if (!warnedBacklog_ && queued * 2 > s.frames.capacity()) {
    logWarning("Recording to ", path_, " is behind: ", queued, " video frames queued");
    warnedBacklog_ = true;
  } else if (warnedBacklog_ && queued * 4 < s.frames.capacity()) {
    warnedBacklog_ = false;
  }
}

void Recorder::addAudio(const float* interleaved, int frames, int channels,
                        double seconds) noexcept {
  RecorderState& s = *state_;
  if (!interleaved || frames <= 0 || !s.accepting.load(std::memory_order_relaxed)) return;
  if (!s.audioStarted.load(std::memory_order_relaxed)) {
    // Stored before the first samples enter the ring, so the encoder has the start time when it
    // reads them.
    s.audioStartSeconds.store(seconds);
    s.audioStarted.store(true);
  }
  const auto wanted = static_cast<std::size_t>(frames);
  std::size_t written = s.audio.write(interleaved, wanted, channels);
  // Sound mixed by the frame loop may wait for the encoder: a long frame then records all of
  // its sound however slow the encoder is, so stepped runs stay deterministic.
  while (written < wanted && s.waitForRoom.load(std::memory_order_relaxed) &&
         s.accepting.load(std::memory_order_relaxed)) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    // `written` counts frames and the pointer steps in floats: after 1000 stereo frames it resumes
    // 2000 floats in.
    written += s.audio.write(interleaved + written * static_cast<std::size_t>(channels),
                             wanted - written, channels);
  }
  if (written < wanted)
    s.lostAudioFrames.fetch_add(static_cast<std::int64_t>(wanted - written),
                                std::memory_order_relaxed);
}

std::shared_ptr<const RecordingResult> Recorder::finish() {
  RecorderState& s = *state_;
  // The exchange lets only the first call act. It also settles the race with cancel(), which does
  // nothing once this flag is set.
  if (!s.finishRequested.exchange(true)) {
    s.accepting.store(false);
    s.frames.wake();
  }
  return s.result;
}

void Recorder::waitForAudioRoom(bool wait) {
  state_->waitForRoom.store(wait);
}

void Recorder::setBlocking(bool blocking) {
  blocking_ = blocking;
  waitForAudioRoom(blocking);
}

// Polls for about ten seconds at least. Running out of time is not a failure: a file still being
// opened then yields true.
bool Recorder::waitUntilOpen() const {
  // Opening a file takes milliseconds; the bound only keeps a hung file system from hanging
  // the caller too.
  for (int i = 0; i < 10000; ++i) {
    if (state_->opened.load()) return true;
    if (state_->result->done()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return !state_->result->done();
}

std::shared_ptr<const RecordingResult> Recorder::result() const {
  return state_->result;
}

// Only raises flags; the encoder thread abandons the sink and removes the file on its next pass.
void Recorder::cancel() {
  RecorderState& s = *state_;
  if (s.finishRequested.load() || s.cancelRequested.exchange(true)) return;
  s.accepting.store(false);
  s.frames.wake();
}

std::int64_t Recorder::droppedFrames() const {
  return state_->droppedFrames.load();
}

std::size_t Recorder::queuedFrames() const {
  return state_->frames.queued();
}

std::size_t Recorder::frameBacklogCapacity() const {
  return state_->frames.capacity();
}

void Recorder::waitForRoom() {
  RecorderState& s = *state_;
  // Rounded up so that the limit is never 0, which no queue length could be below: a capacity of 1
  // gives 1, and 32 gives 16. The predicate ends the wait when the encoder stops.
  s.frames.waitUntilQueuedBelow((s.frames.capacity() + 1) / 2,
                                [&s] { return !s.accepting.load() || s.ended->load(); });
}

std::int64_t Recorder::frameIndexAt(double seconds) const {
  return slotAt(seconds, format_.frameRate);
}

}  // namespace orbitone
