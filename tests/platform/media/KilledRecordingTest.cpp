// A recording whose process is killed still plays up to its last complete fragment. The
// recording runs in a child process: this same test binary, started on the disabled test below.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "SignalFixtures.h"
#include "platform/media/MovieRecorder.h"
#include "platform/storage/DataFolders.h"
#include "support/KilledChild.h"
#include "support/MediaProbe.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildDirVariable = "ORBITONE_KILLED_RECORDING_DIR";
constexpr double kFedSeconds = 10.0;

// Runs only in the child: records 10 s (the encoder holds some frames back), says so through a
// marker file, then waits to be killed.
TEST(KilledRecording, DISABLED_ChildRecordsUntilKilled) {
  const char* dir = std::getenv(kChildDirVariable);
  if (!dir) GTEST_SKIP();
  DataFolders::setDataDir(dir);
  MovieRecorder recorder(160, 120, 24.0f, 48000, 2, 200000, 2, 96000);
  std::vector<float> tone;
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < kFedSeconds * 24; ++i) {
    test::fillTone(tone, 2000, 2, 48000, i * 2000, {440.0}, 0.3f);
    recorder.addAudio(tone.data(), 2000, 2, i / 24.0);
    test::paintFrame(rgba, 160, 120, i);
    // A loaded machine must not thin the pictures: a dropped frame moves every later keyframe.
    recorder.waitForRoom();
    recorder.addFrame(rgba.data(), 160 * 4, i / 24.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The encoder runs on its own thread and keeps a few frames inside for its look-ahead, so
  // however loaded the machine is, wait until the file itself holds the first two fragments.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < giveUp) {
    bool written = false;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".mp4") {
        const auto file = test::probeMedia(e.path().string());
        const auto* video = file.opened ? file.find("h264") : nullptr;
        written = video && video->packets >= 96;
      }
    if (written) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::ofstream(std::string(dir) + "/fed").put('1');
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST(KilledRecording, FileStillPlaysUpToItsLastFragment) {
  test::TempDir dir("killed");
  const test::KilledChildRun run =
      test::runChildUntilMarker("KilledRecording.DISABLED_ChildRecordsUntilKilled",
                                kChildDirVariable, dir.path(), dir.path() + "/fed");
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.markerSeen) << "the child never finished feeding";
  ASSERT_TRUE(run.killedBySignal);

  std::string movie;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.path().extension() == ".mp4") movie = e.path().string();
  ASSERT_FALSE(movie.empty());
  const auto file = test::probeMedia(movie);
  ASSERT_TRUE(file.opened) << file.error;
  const auto* video = file.find("h264");
  const auto* audio = file.find("aac");
  ASSERT_TRUE(video && audio);
  // Fragments close at keyframes (every 2 s): the ones for 0-2 s and 2-4 s are on disk.
  EXPECT_GE(video->packets, 96);
  EXPECT_GE(video->durationSeconds, 4.0 - 1.0 / 24);
  EXPECT_GE(audio->durationSeconds, 4.0 - 1.0 / 24);
  int channels = 0, rate = 0;
  const auto samples = test::decodeAudio(movie, &channels, &rate);
  EXPECT_GT(test::matchTone(samples, channels, 0, rate, 440.0, 4096).powerShare, 0.9);
}

}  // namespace
}  // namespace orbitone
