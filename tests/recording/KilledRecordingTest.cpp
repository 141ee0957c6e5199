// A screen recording whose process is killed mid-way is still readable up to its last complete
// fragment. The recording runs in a child process: this same test binary, started on the
// disabled test below, so the child's GL and encoder threads start from a clean process.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "MediaFiles.h"
#include "RecordingScreen.h"
#include "SongMatch.h"
#include "platform/media/Recorder.h"
#include "platform/storage/DataFolders.h"
#include "support/AudioFixtures.h"
#include "support/KilledChild.h"
#include "support/TempDir.h"

namespace orbitone::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildDirVariable = "ORBITONE_KILLED_SCREEN_RECORDING_DIR";
constexpr double kRecordedSeconds = 5.0;

std::string songIn(const std::string& dir) {
  return dir + "/song.mp3";
}
std::string dataIn(const std::string& dir) {
  return dir + "/data";
}

// Runs only in the child: records 5 s of the playing song, says so through a marker file, then
// goes on recording until it is killed.
TEST(KilledScreenRecording, DISABLED_ChildRecordsUntilKilled) {
  const char* dir = std::getenv(kChildDirVariable);
  if (!dir) GTEST_SKIP();
  fs::create_directories(dataIn(dir));
  DataFolders::setDataDir(dataIn(dir));
  RecordingScreen screen;
  ASSERT_TRUE(screen.ready());
  screen.play(songIn(dir));
  screen.player().StartVideoRecord();
  screen.seconds(kRecordedSeconds);
  // Let the encoder catch up with what was stepped, however loaded the machine is.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  const auto settled = [&] {
    const auto& recorder = screen.player().camrecorder();
    return !recorder || recorder->queuedFrames() == 0 || std::chrono::steady_clock::now() > giveUp;
  };
  while (!settled()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The encoder keeps a few frames for its look-ahead: go on until the file itself holds the
  // fragments of the first four seconds.
  const auto written = [&] {
    for (const std::string& movie : filesEndingWith(dataIn(dir), ".mp4")) {
      const ProbedFile info = probeMedia(movie);
      const ProbedTrack* video = info.opened ? info.find("h264") : nullptr;
      if (video && video->durationSeconds >= 4.0) return true;
    }
    return false;
  };
  while (!written() && std::chrono::steady_clock::now() < giveUp) {
    screen.frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::ofstream(std::string(dir) + "/recorded").put('1');
  for (int i = 0; i < 6000; ++i) {
    screen.frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TEST(KilledScreenRecording, FileStillHoldsThePictureAndTheSong) {
  TempDir dir("killed-screen");
  ASSERT_TRUE(writeSongMp3(songIn(dir.path()), makeMelody(10.0, 44100, 2), 2, 44100));
  const KilledChildRun run =
      runChildUntilMarker("KilledScreenRecording.DISABLED_ChildRecordsUntilKilled",
                          kChildDirVariable, dir.path(), dir.path() + "/recorded");
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.markerSeen) << "the child never got its recording going";
  ASSERT_TRUE(run.killedBySignal);

  const std::vector<std::string> movies = filesEndingWith(dataIn(dir.path()), ".mp4");
  ASSERT_EQ(movies.size(), 1u);
  const ProbedFile info = probeMedia(movies[0]);
  ASSERT_TRUE(info.opened);
  const ProbedTrack* video = info.find("h264");
  const ProbedTrack* audio = info.find("aac");
  ASSERT_TRUE(video && audio);
  EXPECT_EQ(video->width, 640);
  // Fragments close at keyframes (every 2 s): at least those for 0-2 s and 2-4 s are on disk.
  EXPECT_GE(video->durationSeconds, 4.0 - 1.0 / 24);
  EXPECT_GE(audio->durationSeconds, 4.0 - 1.0 / 24);

  auto decoded = loadAndWait("file://" + movies[0]);
  ASSERT_TRUE(decoded->clip()) << decoded->error();
  auto song = loadAndWait("file://" + songIn(dir.path()), AudioType::MPEG);
  ASSERT_TRUE(song->clip());
  const AudioClip& clip = *decoded->clip();
  EXPECT_GT(songCorrelation(channelOf(clip.interleaved(), clip.channels(), 0), clip.frequency(),
                            *song->clip(), 1.08, 3.0, 0.5),
            0.9);
}

}  // namespace
}  // namespace orbitone::test
