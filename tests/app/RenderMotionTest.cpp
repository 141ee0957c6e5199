// A render moves as the app does whatever its frame rate: the orbit is read from the sound
// itself (the ear the source is nearer to is louder), in files written by the render command.
#include <gtest/gtest.h>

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

// The times (s) where the louder ear changes side: the source passing in front or behind.
std::vector<double> sideChanges(const std::vector<float>& stereo, int rate) {
  const int window = rate / 10;
  std::vector<double> changes;
  int lastSign = 0;
  for (std::size_t start = 0; start + 2 * window <= stereo.size() / 2; start += window) {
    double left = 0.0, right = 0.0;
    for (std::size_t i = start; i < start + window; ++i) {
      left += stereo[2 * i] * stereo[2 * i];
      right += stereo[2 * i + 1] * stereo[2 * i + 1];
    }
    const double balance = 10.0 * std::log10((left + 1e-12) / (right + 1e-12));
    if (std::abs(balance) < 1.0) continue;  // near the middle: wait for a side
    const int sign = balance > 0 ? 1 : -1;
    if (lastSign != 0 && sign != lastSign) changes.push_back((start + window / 2.0) / rate);
    lastSign = sign;
  }
  return changes;
}

// At 24 and at 60 frames a second the source turns half way round in 6 s, as in the app (0.5
// degrees a step, 60 steps a second): a 24 fps render once took 15 s.
TEST(RenderMotion, TheOrbitTakesTwelveSecondsAtEveryFrameRate) {
  test::TempDir dir{"render-motion"};
  std::mt19937 random(3);
  std::normal_distribution<float> noise(0.0f, 0.1f);
  std::vector<float> sound(44100 * 20);
  for (float& s : sound) s = noise(random);
  const std::string song = dir.file("noise.mp3");
  ASSERT_TRUE(test::writeMp3(song, sound, 1, 44100));
  for (const char* fps : {"24", "60"}) {
    SCOPED_TRACE(fps);
    const std::string out = dir.file(std::string("orbit-") + fps + ".wav");
    auto result = test::runApp({"render", song, "-o", out, "--audio-only", "--fps", fps,
                                "--loudness", "off", "--data-dir", dir.file("data")},
                               dir.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    int channels = 0, rate = 0;
    const std::vector<float> written = test::decodeAudio(out, &channels, &rate);
    ASSERT_EQ(channels, 2);
    const std::vector<double> changes = sideChanges(written, rate);
    ASSERT_GE(changes.size(), 2u);
    for (std::size_t i = 1; i < changes.size(); ++i) {
      std::printf("%s fps: side change at %.2f s\n", fps, changes[i]);
      // The louder ear is told within a few tenths of a second (noise, and the front and back
      // differ a little); a render that stepped once a picture took 14.6 s.
      EXPECT_NEAR(changes[i] - changes[i - 1], 6.0, 0.8);
    }
  }
}

}  // namespace
}  // namespace orbitone
