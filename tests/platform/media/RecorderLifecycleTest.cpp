// Finishing, cancelling and failing: what is left on disk and what the caller is told.
#include <gtest/gtest.h>

#include <filesystem>

#include "RecordingWait.h"
#include "SignalFixtures.h"
#include "platform/core/Log.h"
#include "platform/media/MovieRecorder.h"
#include "platform/media/WaveRecorder.h"
#include "support/MediaProbe.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

namespace fs = std::filesystem;

// Neither branch passes a path, so the recorder picks its own file name, and the tests look for
// that file in the data folder.
std::unique_ptr<Recorder> makeRecorder(bool movie) {
  if (movie) return std::make_unique<MovieRecorder>(160, 120, 24.0f, 48000, 2, 200000, 2, 96000);
  return std::make_unique<WaveRecorder>(48000, 2);
}

// Feeds 24 steps of 2000 sample frames, which is 48000 or one second. The start frame i * 2000
// keeps the tone's phase unbroken from block to block. Times start at 0 again in each call.
void feedSecond(Recorder& recorder) {
  std::vector<float> tone;
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 24; ++i) {
    test::fillTone(tone, 2000, 2, 48000, i * 2000, {440.0}, 0.3f);
    recorder.addAudio(tone.data(), 2000, 2, i / 24.0);
    // A recorder with no picture size gets sound alone, so one feeder serves both kinds.
    if (recorder.frameWidth() > 0) {
      test::paintFrame(rgba, 160, 120, i);
      recorder.addFrame(rgba.data(), 160 * 4, i / 24.0);
    }
  }
}

// Counts every directory entry, whatever its name, so leftover partial files show up too. The
// iterator throws if the folder is gone.
std::size_t filesIn(const std::string& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

class RecorderLifecycleTest : public ::testing::TestWithParam<bool> {
 protected:
  // GoogleTest builds a new fixture for each test, and the recorders local to a test body are
  // destroyed before this member.
  test::DataDirScope data;
};

TEST_P(RecorderLifecycleTest, FinishingTwiceGivesTheSameFileOnce) {
  auto recorder = makeRecorder(GetParam());
  feedSecond(*recorder);
  auto first = recorder->finish();
  auto second = recorder->finish();
  // Compares the pointers: the second call must hand back the same result object, not start
  // another finish.
  EXPECT_EQ(first, second);
  recorder->cancel();  // too late: the file being finished is kept
  ASSERT_TRUE(test::waitFor(first));
  ASSERT_TRUE(first->succeeded()) << first->error();
  EXPECT_TRUE(fs::exists(first->path()));
  EXPECT_EQ(filesIn(data.path()), 1u);
}

TEST_P(RecorderLifecycleTest, CancelLeavesNoFileAndLaterFinishesYieldNoPath) {
  // Emptied first, so that the search for "failed" at the end sees lines logged from here on.
  DevLog::instance().clear();
  auto recorder = makeRecorder(GetParam());
  feedSecond(*recorder);
  recorder->cancel();
  recorder->cancel();
  // Finishing after a cancel still returns a result that becomes done, so a caller waiting on it
  // is not left hanging.
  auto result = recorder->finish();
  ASSERT_TRUE(test::waitFor(result));
  EXPECT_FALSE(result->succeeded());
  EXPECT_TRUE(result->path().empty());
  EXPECT_EQ(filesIn(data.path()), 0u);
  EXPECT_FALSE(DevLog::instance().contains("failed")) << "a cancel is no error";
}

TEST_P(RecorderLifecycleTest, DroppingAnUnfinishedRecorderLeavesNoFile) {
  auto recorder = makeRecorder(GetParam());
  feedSecond(*recorder);
  // Destroying the recorder without finish() counts as a cancel. The deletion may come later,
  // hence the loop below, which gives up after about 2000 * 5 ms, or ten seconds.
  recorder.reset();
  // The encoder thread deletes the file once it sees the cancel.
  for (int i = 0; i < 2000 && filesIn(data.path()) > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(filesIn(data.path()), 0u);
}

TEST_P(RecorderLifecycleTest, DroppingARecorderWhileItFinishesStillCompletesTheFile) {
  auto recorder = makeRecorder(GetParam());
  feedSecond(*recorder);
  auto result = recorder->finish();
  // The result is held by a shared pointer and outlives the recorder, so it can still be waited
  // on. Probing the file then shows that it was completed and not cut off.
  recorder.reset();
  ASSERT_TRUE(test::waitFor(result));
  ASSERT_TRUE(result->succeeded()) << result->error();
  EXPECT_TRUE(test::probeMedia(result->path()).opened);
}

INSTANTIATE_TEST_SUITE_P(MovieAndWave, RecorderLifecycleTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Movie" : "Wave"; });

// One failing target. The name becomes the test's suffix, so it must be unique and hold only
// characters GoogleTest accepts.
struct WriteFailure {
  const char* name;
  bool movie;
  bool deviceFull;  // else the data folder is gone
};

class RecorderWriteErrorTest : public ::testing::TestWithParam<WriteFailure> {
 protected:
  test::DataDirScope data;
};

TEST_P(RecorderWriteErrorTest, EndsTheRecordingWithALoggedErrorAndNoPath) {
  const WriteFailure& c = GetParam();
  DevLog::instance().clear();
  std::unique_ptr<Recorder> recorder;
  if (c.deviceFull) {
    // The cast gives both arms of the conditional a common type, as unique pointers to two
    // different recorder classes do not convert to each other. /dev/full is a Linux device on
    // which writes fail with "no space left".
    recorder = c.movie ? std::unique_ptr<Recorder>(std::make_unique<MovieRecorder>(
                             "/dev/full", 160, 120, 24.0f, 48000, 2, 200000, 2, 96000))
                       : std::make_unique<WaveRecorder>("/dev/full", 48000, 2);
  } else {
    // Removed before the recorder is made, so the folder is already missing when the recorder
    // picks its path.
    fs::remove_all(data.path());
    recorder = makeRecorder(c.movie);
  }
  for (int i = 0; i < 3; ++i) feedSecond(*recorder);
  auto result = recorder->finish();
  ASSERT_TRUE(test::waitFor(result));
  EXPECT_FALSE(result->succeeded());
  EXPECT_TRUE(result->path().empty());
  EXPECT_FALSE(result->error().empty());
  // Looks for an error line that names this recorder's path, so an unrelated error in the log does
  // not pass the test.
  bool logged = false;
  for (const auto& line : DevLog::instance().linesSince(0))
    logged |=
        line.level == LogLevel::Error && line.text.find(recorder->path()) != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_TRUE(fs::exists("/dev/full")) << "a failed recording never removes what it wrote to";
}

INSTANTIATE_TEST_SUITE_P(Targets, RecorderWriteErrorTest,
                         ::testing::Values(WriteFailure{"MovieOnFullDevice", true, true},
                                           WriteFailure{"WaveOnFullDevice", false, true},
                                           WriteFailure{"MovieInVanishedFolder", true, false},
                                           WriteFailure{"WaveInVanishedFolder", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orbitone
