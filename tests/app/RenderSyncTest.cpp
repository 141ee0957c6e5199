// Picture and sound of a render line up: short noise bursts, and for each the picture whose
// brightness rises most, read back from the written movie.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ChildApp.h"
#include "support/AudioFixtures.h"
#include "support/PictureSync.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// The picture used to come a frame after its sound (0.85 frames at 24 fps, 0.97 at 60); each
// picture now shows the sound of its own time on screen. The brightest rise can only be told
// to within a frame, so the bound leaves a little over the half frame aimed at.
TEST(RenderSync, ThePictureKeepsWithItsSound) {
  test::TempDir dir{"render-sync"};
  constexpr int kRate = 44100;
  const std::vector<float> bursts = test::noiseBursts(kRate, 10);
  const std::string song = dir.file("bursts.mp3");
  ASSERT_TRUE(test::writeMp3(song, bursts, 2, kRate));
  for (int fps : {24, 60}) {
    SCOPED_TRACE(fps);
    const std::string out = dir.file("sync-" + std::to_string(fps) + ".mp4");
    auto result = test::runApp({"render", song, "-o", out, "--size", "320x240", "--fps",
                                std::to_string(fps), "--data-dir", dir.file("data")},
                               dir.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const double lag = test::medianPictureLagInFrames(out, fps);
    std::printf("%d fps: the picture follows its sound by %.2f frames (median)\n", fps, lag);
    EXPECT_LE(std::abs(lag), 0.6);
  }
}

}  // namespace
}  // namespace orbitone
