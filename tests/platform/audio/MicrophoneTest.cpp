/*
 * Drives the microphone with a fake capture device whose samples the tests supply, so wrapping,
 * ending and refusal can be checked to the exact frame. Samples travel from push() into a shared
 * queue, and from there through the device's read() into the clip that start() returned. Reading
 * position() is enough to draw them in; only the live playback test pumps from a frame hook.
 */
#include "platform/audio/Microphone.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "support/AudioFixtures.h"

namespace orbitone {
namespace {

// Stands in for a microphone: hands out whatever the test pushed, or refuses to open.
struct FakeMicrophone {
  // Kept outside the device because the factory gives each device away: the test can still feed
  // samples and look at the state afterwards.
  std::deque<float> pending;
  std::string openError;
  bool opened = false;
};

// Holds only a reference, so the FakeMicrophone must outlive every device made from it.
class FakeCaptureDevice : public CaptureDevice {
 public:
  explicit FakeCaptureDevice(FakeMicrophone& mic) : mic_(mic) {}
  std::string open(int) override {
    // An empty error string means success, so the same string decides both the state and the
    // result.
    mic_.opened = mic_.openError.empty();
    return mic_.openError;
  }
  int read(float* out, int maxFrames) override {
    int n = 0;
    // Never waits: an empty queue gives 0 frames, and samples beyond maxFrames stay queued for the
    // next read.
    while (n < maxFrames && !mic_.pending.empty()) {
      out[n++] = mic_.pending.front();
      mic_.pending.pop_front();
    }
    return n;
  }
  void close() override { mic_.opened = false; }

 private:
  FakeMicrophone& mic_;
};

class MicrophoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    microphone.setDeviceFactory([this] { return std::make_unique<FakeCaptureDevice>(mic); });
  }
  void TearDown() override {
    // Ends the recording while the fake is still there to be closed, then drops the factory that
    // captured this fixture.
    microphone.end();
    microphone.setDeviceFactory({});
  }
  void push(const std::vector<float>& samples) {
    mic.pending.insert(mic.pending.end(), samples.begin(), samples.end());
  }
  // Declared before the microphone and so destroyed after it, which keeps the device's reference
  // valid.
  FakeMicrophone mic;
  Microphone microphone;
};

TEST_F(MicrophoneTest, WritesCapturedSamplesIntoALoopingClip) {
  ClipRef clip = microphone.start(true, 1, 8000);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frames(), 8000);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_TRUE(microphone.isRecording());
  EXPECT_EQ(microphone.position(), 0);

  push(std::vector<float>(3000, 0.25f));
  EXPECT_EQ(microphone.position(), 3000);
  EXPECT_EQ(clip->interleaved()[2999], 0.25f);
  EXPECT_EQ(clip->interleaved()[3000], 0.0f);

  // 3000 + 6000 = 9000 in a clip of 8000: 5000 samples fill frames 3000 to 7999, the other 1000
  // overwrite frames 0 to 999, and frame 1000 keeps its old 0.25.
  push(std::vector<float>(6000, -0.5f));  // runs past the end and wraps
  EXPECT_EQ(microphone.position(), 1000);
  EXPECT_EQ(clip->interleaved()[999], -0.5f);
  EXPECT_EQ(clip->interleaved()[1000], 0.25f);
  EXPECT_EQ(clip->interleaved()[7999], -0.5f);
}

TEST_F(MicrophoneTest, ANonLoopingRecordingEndsWhenTheClipIsFull) {
  ClipRef clip = microphone.start(false, 1, 1000);
  push(std::vector<float>(1500, 0.5f));
  // Stops at the clip's length: the 500 surplus samples do not wrap over the start, and the device
  // is closed.
  EXPECT_EQ(microphone.position(), 1000);
  EXPECT_FALSE(microphone.isRecording());
  EXPECT_FALSE(mic.opened);
}

TEST_F(MicrophoneTest, ARefusedDeviceWarnsAndNeverBlocks) {
  mic.openError = "permission refused";
  const auto logStart = DevLog::instance().size();
  // A refusal still gives a clip, so callers must ask isRecording() rather than test for null.
  ClipRef clip = microphone.start(true, 100, 44100);
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(microphone.isRecording());
  EXPECT_EQ(microphone.position(), 0);
  const auto lines = DevLog::instance().linesSince(logStart);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().level, LogLevel::Warning);
  EXPECT_EQ(lines.back().text, "Microphone unavailable: permission refused");
}

TEST_F(MicrophoneTest, TheSystemDeviceEitherRecordsOrWarns) {
  // An empty factory selects the system's own device. Whether one can be opened depends on the
  // machine, so both outcomes pass.
  microphone.setDeviceFactory({});
  const auto logStart = DevLog::instance().size();
  ClipRef clip = microphone.start(true, 1, 44100);
  ASSERT_NE(clip, nullptr);
  if (!microphone.isRecording()) {
    EXPECT_TRUE(DevLog::instance().linesSince(logStart).back().text.starts_with(
        "Microphone unavailable: "));
  }
}

// A source playing the microphone's clip hears what arrives after it started.
TEST_F(MicrophoneTest, ASourceHearsTheLiveClip) {
  auto engine = AudioEngine::create(AudioEngine::Options{48000, 2, false});
  Runtime runtime;
  // The microphone's owner pumps it once a frame, before the frame's sound is mixed.
  const FrameHook pumping = runtime.addHook(FramePhase::EndOfFrame, [this] { microphone.pump(); });
  engine->attach(runtime);
  runtime.createObject("Listener")->add<AudioListener>();
  auto* source = runtime.createObject("Mic")->add<AudioSource>();
  source->setClip(microphone.start(true, 10, 44100));
  source->setLoop(true);
  source->play();
  EXPECT_LT(test::rms(test::renderSeconds(*engine, runtime, 0.2)), 1e-5);
  // Two seconds of tone arrive at once at the clip's start, while the play cursor stands near 0.2
  // s. The next half second therefore still reads inside the tone.
  push(test::makeTone(600.0, 2.0, 44100, 1, 0.5));
  const auto out = test::renderSeconds(*engine, runtime, 0.5);
  const auto left = test::channelOf(out, 2, 0);
  EXPECT_GT(test::rms(left), 0.05);
  EXPECT_NEAR(test::peakFrequency(left, 48000), 600.0, 3.0);
}

}  // namespace
}  // namespace orbitone
