// The main player's own video recording keeps its picture with its sound: short noise bursts
// played through the offline mixer, and for each the picture whose brightness rises most, read
// back from the written movie.
#include <gtest/gtest.h>

#include <cstdio>

#include "MediaFiles.h"
#include "RecordingScreen.h"
#include "platform/storage/DataFolders.h"
#include "support/PictureSync.h"
#include "support/TempDir.h"

namespace orbitone::test {
namespace {

// The picture trailed its sound by most of a frame (0.83 at 24 fps): it showed the spectrum of
// the sound already mixed, which the file holds a step before the picture. The brightest rise
// is only known to a frame, so the bound leaves a little over the half frame aimed at.
TEST(ScriptVideoSync, ThePictureKeepsWithItsSound) {
  DataDirScope data;
  TempDir songs{"sync-songs"};
  RecordingScreen screen;
  if (!screen.ready()) GTEST_SKIP() << "no GL context on this machine";
  constexpr int kRate = 44100;
  const std::string path = songs.file("bursts.mp3");
  ASSERT_TRUE(writeSongMp3(path, noiseBursts(kRate, 10), 2, kRate));
  screen.play(path);
  screen.player().StartVideoRecord();
  screen.seconds(9.5);
  screen.player().StopVideoRecord();
  ASSERT_TRUE(screen.stepUntil([&] { return !screen.player().VideoPath.empty(); }));
  const double lag = medianPictureLagInFrames(screen.player().VideoPath, 24);
  std::printf("the recording's picture follows its sound by %.2f frames (median)\n", lag);
  EXPECT_LE(std::abs(lag), 0.6);
}

}  // namespace
}  // namespace orbitone::test
