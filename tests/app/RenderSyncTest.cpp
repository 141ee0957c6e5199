// Picture and sound of a render line up: short noise bursts, and for each the picture whose
// brightness rises most, read back from the written movie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/ChildApp.h"
#include "support/AudioFixtures.h"
#include "support/MediaProbe.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// Where each burst starts in the written sound (after at least half a second of quiet).
std::vector<double> burstOnsets(const std::vector<float>& stereo, int rate) {
  std::vector<double> onsets;
  std::size_t quietSince = 0;
  for (std::size_t i = 0; i < stereo.size() / 2; ++i) {
    const bool loud = std::abs(stereo[2 * i]) > 0.05f || std::abs(stereo[2 * i + 1]) > 0.05f;
    if (!loud) continue;
    if (i - quietSince > static_cast<std::size_t>(rate / 2) || onsets.empty())
      onsets.push_back(static_cast<double>(i) / rate);
    quietSince = i;
  }
  return onsets;
}

// The median of (time of the picture that brightens most near a burst - the burst's start),
// in frames of the movie.
double medianLagInFrames(const std::string& movie, int fps) {
  int channels = 0, rate = 0;
  const std::vector<float> sound = test::decodeAudio(movie, &channels, &rate);
  const std::vector<test::FrameLuma> frames = test::decodeFrameLumas(movie);
  std::vector<double> lags;
  for (double onset : burstOnsets(sound, rate)) {
    double bestRise = -1e9, bestTime = 0.0;
    for (std::size_t k = 1; k < frames.size(); ++k) {
      if (std::abs(frames[k].seconds - onset) > 0.3) continue;
      const double rise = frames[k].mean - frames[k - 1].mean;
      if (rise > bestRise) {
        bestRise = rise;
        bestTime = frames[k].seconds;
      }
    }
    lags.push_back((bestTime - onset) * fps);
  }
  if (lags.empty()) return 1e9;
  std::nth_element(lags.begin(), lags.begin() + lags.size() / 2, lags.end());
  return lags[lags.size() / 2];
}

// The picture used to come a frame after its sound (0.85 frames at 24 fps, 0.97 at 60); each
// picture now shows the sound of its own time on screen. The brightest rise can only be told
// to within a frame, so the bound leaves a little over the half frame aimed at.
TEST(RenderSync, ThePictureKeepsWithItsSound) {
  test::TempDir dir{"render-sync"};
  constexpr int kRate = 44100;
  std::mt19937 random(5);
  std::normal_distribution<float> noise(0.0f, 0.3f);
  std::vector<float> bursts(static_cast<std::size_t>(kRate) * 10 * 2, 0.0f);
  for (int second = 1; second < 10; ++second)
    for (int i = 0; i < kRate * 6 / 100; ++i) {
      const std::size_t at = static_cast<std::size_t>(second * kRate + i) * 2;
      bursts[at] = bursts[at + 1] = noise(random);
    }
  const std::string song = dir.file("bursts.mp3");
  ASSERT_TRUE(test::writeMp3(song, bursts, 2, kRate));
  for (int fps : {24, 60}) {
    SCOPED_TRACE(fps);
    const std::string out = dir.file("sync-" + std::to_string(fps) + ".mp4");
    auto result = test::runApp({"render", song, "-o", out, "--size", "320x240", "--fps",
                                std::to_string(fps), "--data-dir", dir.file("data")},
                               dir.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const double lag = medianLagInFrames(out, fps);
    std::printf("%d fps: the picture follows its sound by %.2f frames (median)\n", fps, lag);
    EXPECT_LE(std::abs(lag), 0.6);
  }
}

}  // namespace
}  // namespace orbitone
