// An offline recorder keeps every frame and every block, however slow its encoder.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/media/Recorder.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// Totals shared by the test and the sink. They are atomic because the encoder's thread may add to
// them while the test's thread holds them too.
struct Written {
  std::atomic<long> frames{0};
  std::atomic<long> audioFrames{0};
};

// Stands in for a real encoder: it stores nothing, sleeps to fall behind the caller, and counts
// what arrives.
class SlowSink final : public EncodingSink {
 public:
  explicit SlowSink(std::shared_ptr<Written> written) : written_(std::move(written)) {}
  void open(const std::string&) override {}
  void writeAudio(const float*, int frames, int, double) override {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    // Counts sample frames, not floats, so a stereo block of 3200 floats adds 1600.
    written_->audioFrames += frames;
  }
  void writeFrame(const std::uint8_t*, std::int64_t) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++written_->frames;
  }
  void close() override {}
  void abandon() noexcept override {}

 private:
  std::shared_ptr<Written> written_;
};

class SlowRecorder final : public Recorder {
 public:
  // The sink moves into the base class, out of the test's reach, so the shared totals are how the
  // test learns what was written.
  explicit SlowRecorder(std::shared_ptr<Written> written)
      : Recorder(RecordingFormat{64, 48, 30.0, 48000, 2, 0, 0.0, 0}, "unused",
                 std::make_unique<SlowSink>(std::move(written))) {}
};

TEST(RecorderBlocking, EveryFrameAndBlockReachesASlowEncoder) {
  auto written = std::make_shared<Written>();
  SlowRecorder recorder(written);
  recorder.setBlocking(true);
  const std::vector<std::uint8_t> picture(64 * 48 * 4, 128);
  const std::vector<float> block(1600 * 2, 0.25f);  // 1/30 s of stereo sound
  // Far more frames than the backlog holds, handed over as fast as the loop can.
  constexpr int kFrames = 600;
  // Guards the premise: if the backlog could hold all 600 frames, the loop would not have to wait
  // and the test would prove nothing about blocking.
  ASSERT_GT(static_cast<std::size_t>(kFrames), recorder.frameBacklogCapacity());
  for (int i = 0; i < kFrames; ++i) {
    const double seconds = i / 30.0;
    recorder.addFrame(picture.data(), 64 * 4, seconds);
    recorder.addAudio(block.data(), 1600, 2, seconds);
  }
  // The totals are compared once the result is done, since up to then the encoder may still be
  // working through its backlog.
  auto result = recorder.finish();
  while (!result->done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(result->succeeded()) << result->error();
  EXPECT_EQ(recorder.droppedFrames(), 0);
  EXPECT_EQ(written->frames.load(), kFrames);
  // 600 blocks of 1600 make 960000 sample frames.
  EXPECT_EQ(written->audioFrames.load(), kFrames * 1600L);
}

TEST(RecorderBlocking, AWaitingFrameLoopIsReleasedWhenTheRecordingIsCancelled) {
  auto written = std::make_shared<Written>();
  SlowRecorder recorder(written);
  recorder.setBlocking(true);
  const std::vector<std::uint8_t> picture(64 * 48 * 4, 128);
  // The cancel has to come from a second thread, because the test's own thread may be held inside
  // addFrame at that moment.
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    recorder.cancel();
  });
  // Without the cancel this would take seconds; with it the loop ends early, dropping nothing.
  for (int i = 0; i < 100000 && recorder.wantsFrameAt(i / 30.0); ++i)
    recorder.addFrame(picture.data(), 64 * 4, i / 30.0);
  // Joined before the recorder goes out of scope, since the thread uses it by reference and
  // destroying a joinable std::thread ends the program.
  canceller.join();
  EXPECT_EQ(recorder.droppedFrames(), 0);
}

}  // namespace
}  // namespace orbitone
