// One recording session: the playback change of its start taken back exactly once, and its
// completion as an event with the file's path.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/media/RecordingSession.h"
#include "platform/media/WaveRecorder.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// Runs recording sessions on a playing audio source and checks how each way of ending one treats
// the source's pitch, volume and effect bypass, and what becomes of the file. The fixture wires a
// runtime, a mixer, a listener and a looked-after source; start() opens a session on them with a
// fresh WaveRecorder, and the tests then stop, replace, cancel or drop it. A finished outcome
// arrives through a callback while the runtime is stepped, whereas abandoned recordings are
// checked by polling the recorder's own result.
class RecordingSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    listener = runtime.createObject("Listener")->add<AudioListener>();
    source = runtime.createObject("Source")->add<AudioSource>();
    source->setClip(
        std::make_shared<AudioClip>("tone", 2, 48000, test::makeTone(440, 2, 48000, 2, 0.5)));
    source->play();
    // Known starting values make each change visible: a lift of 0.1 gives pitch 1.1, and volume
    // 1.0 differs from both 0.3 while recording and 0.5 after a stop.
    source->setPitch(1.0f);
    source->setVolume(1.0f);
    runtime.step();
  }

  std::shared_ptr<RecordingSession> start(RecordingSession* replaced = nullptr) {
    return RecordingSession::start({.runtime = &runtime,
                                    .listener = listener,
                                    .recorder = std::make_shared<WaveRecorder>(48000, 2),
                                    .playback = {.source = source,
                                                 .pitchLift = 0.1f,
                                                 .volumeWhileRecording = 0.3f,
                                                 .volumeAfterStop = 0.5f,
                                                 .bypassEffects = true}},
                                   replaced);
  }

  // A cancelled recording's file is gone once its outcome is in.
  static bool removed(const std::shared_ptr<Recorder>& recorder) {
    auto result = recorder->result();
    // Sleeps without stepping the runtime, so the result has to come in without frames; after
    // 20000 tries the check fails instead of hanging.
    for (int i = 0; i < 20000 && !result->done(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return result->done() && !std::filesystem::exists(recorder->path());
  }

  // Members are destroyed in reverse order, so the mixer and the runtime go before the data folder
  // scope.
  test::DataDirScope data;
  Runtime runtime;
  std::shared_ptr<AudioEngine> mixer = test::attachMixer(runtime);
  AudioListener* listener = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(RecordingSessionTest, StopTakesTheChangeBackAndReportsTheFinishedFile) {
  auto session = start();
  EXPECT_FLOAT_EQ(source->pitch(), 1.1f);
  EXPECT_FLOAT_EQ(source->volume(), 0.3f);
  EXPECT_TRUE(source->bypassEffects());
  runtime.stepFrames(30);

  std::optional<RecordingSession::Outcome> outcome;
  session->onFinished([&](const RecordingSession::Outcome& o) { outcome = o; });
  session->stop();
  EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);
  EXPECT_FALSE(source->bypassEffects());
  EXPECT_FALSE(outcome) << "delivered in a frame, not inside stop";
  // Delivery needs frames, so the loop steps the runtime until the callback fills the optional,
  // for at most 5000 steps.
  for (int i = 0; i < 5000 && !outcome; ++i) runtime.step();
  ASSERT_TRUE(outcome);
  ASSERT_TRUE(outcome->succeeded()) << outcome->error;
  EXPECT_TRUE(std::filesystem::exists(outcome->path));
  EXPECT_TRUE(session->finished());
  session->stop();
  session->cancel();  // after the stop both change nothing more
  EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);
}

TEST_F(RecordingSessionTest, ARestartKeepsTheLiftOnceAndCancelLeavesTheVolume) {
  auto first = start();
  const std::shared_ptr<Recorder> firstRecorder = first->recorder();
  // The old session is handed over still recording; a lift applied on top of the first would read
  // 1.2 instead of 1.1.
  auto second = start(first.get());
  EXPECT_FALSE(first->recording());
  EXPECT_FLOAT_EQ(source->pitch(), 1.1f) << "lifted once for both starts";
  EXPECT_TRUE(source->bypassEffects());
  runtime.stepFrames(5);
  EXPECT_TRUE(removed(firstRecorder)) << "the replaced recording is abandoned";

  second->cancel();
  second->cancel();
  EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
  EXPECT_FALSE(source->bypassEffects());
  EXPECT_FLOAT_EQ(source->volume(), 0.3f) << "a cancel leaves the recording volume";
  EXPECT_TRUE(removed(second->recorder()));

  // A session dropped while it records cancels itself (its owner, and the source with it, may
  // be going too, so the source is left alone).
  const std::shared_ptr<Recorder> third = start()->recorder();
  // The temporary session pointer is already gone here; only the recorder was kept, to look up its
  // result and path.
  EXPECT_TRUE(removed(third));
}

}  // namespace
}  // namespace orbitone
