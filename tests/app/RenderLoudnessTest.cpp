// What a render sounds and looks like with songs mastered far apart: the loudness the file
// lands at, its true peaks, and the pictures of a quiet song after a loud one. Everything is
// read back from the written files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "app/ChildApp.h"
#include "platform/audio/LoudnessMeter.h"
#include "support/AudioFixtures.h"
#include "support/MediaProbe.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

constexpr int kRate = 44100;

// A song-like signal: a bass line, chords and noise hits on the beat, brought to `lufs` and, for
// a hot master, pushed into full scale as a loud master is.
std::vector<float> songAt(double lufs, double seconds, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<float> noise(0.0f, 1.0f);
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> out(frames * 2);
  const double chord[] = {220.0, 277.18, 329.63};
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double beat = std::fmod(t, 0.5);
    double v = 0.5 * std::sin(2 * std::numbers::pi * 55.0 * t);
    for (double f : chord) v += 0.2 * std::sin(2 * std::numbers::pi * f * t);
    const float hit = static_cast<float>(std::exp(-beat * 30.0));
    out[2 * i] = static_cast<float>(v) + 0.6f * hit * noise(random);
    out[2 * i + 1] = static_cast<float>(v) + 0.6f * hit * noise(random);
  }
  for (int pass = 0; pass < 4; ++pass) {
    LoudnessMeter meter(kRate, 2);
    meter.add(out.data(), frames);
    const float gain = static_cast<float>(std::pow(10.0, (lufs - meter.integratedLufs()) / 20.0));
    for (float& s : out) s = std::clamp(s * gain, -1.0f, 1.0f);
  }
  return out;
}

struct Measured {
  double lufs = 0.0;
  double truePeakDb = 0.0;
};

Measured measureSound(const std::string& path) {
  int channels = 0, rate = 0;
  const std::vector<float> sound = test::decodeAudio(path, &channels, &rate);
  LoudnessMeter meter(rate, channels);
  meter.add(sound.data(), sound.size() / std::max(1, channels));
  return {meter.integratedLufs(), meter.truePeakDb()};
}

class RenderLoudness : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir("render-loudness");
    ASSERT_TRUE(test::writeMp3(dir_->file("hot.mp3"), songAt(-8.0, 4.0, 1), 2, kRate));
    ASSERT_TRUE(test::writeMp3(dir_->file("quiet.mp3"), songAt(-30.0, 4.0, 2), 2, kRate));
  }
  static void TearDownTestSuite() { delete dir_; }

  test::RunResult render(std::vector<std::string> args) {
    args.insert(args.begin(), "render");
    for (const char* a : {"--data-dir", "data", "--force"}) args.push_back(a);
    args[args.size() - 2] = dir_->file("data");
    return test::runApp(args, dir_->path());
  }
  static std::string file(const std::string& name) { return dir_->file(name); }
  static test::TempDir* dir_;
};
test::TempDir* RenderLoudness::dir_ = nullptr;

// Mean brightness of the pictures between two times.
double meanBrightness(const std::vector<test::FrameLuma>& frames, double from, double to) {
  double sum = 0.0;
  int count = 0;
  for (const auto& f : frames)
    if (f.seconds >= from && f.seconds < to) {
      sum += f.mean;
      ++count;
    }
  return count ? sum / count : 0.0;
}

// A quiet song after a loud one lights the screen as the loud one did, since each song is
// measured on its own; the app's rule (--visual-gain session) keeps it dim.
TEST_F(RenderLoudness, AQuietSongAfterALoudOneStillLightsTheScreen) {
  const std::string perSong = file("per-song.mp4");
  const std::string session = file("session.mp4");
  for (const auto& [out, gain] : {std::pair{perSong, "song"}, std::pair{session, "session"}}) {
    auto result = render({file("hot.mp3"), file("quiet.mp3"), "-o", out, "--size", "320x240",
                          "--visual-gain", gain, "--loudness", "off"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
  }
  const auto songFrames = test::decodeFrameLumas(perSong);
  const auto sessionFrames = test::decodeFrameLumas(session);
  const double firstSong = meanBrightness(songFrames, 0.5, 4.0);
  const double secondSong = meanBrightness(songFrames, 4.5, 8.0);
  const double secondSession = meanBrightness(sessionFrames, 4.5, 8.0);
  std::printf("brightness: first song %.2f, second song %.2f (session rule %.2f)\n", firstSong,
              secondSong, secondSession);
  EXPECT_GT(secondSong, 0.7 * firstSong);
  EXPECT_GT(secondSong, secondSession + 1.0);
}

// A hot master and a quiet one both land within 1 LU of the target with true peaks at or under
// -1 dBTP, in a movie and in a sound file alone; off keeps the mix's own level, and the summary
// says what was measured and where the file landed.
TEST_F(RenderLoudness, SongsMasteredApartLandAtTheTargetLoudness) {
  struct Case {
    const char* song;
    const char* out;
    std::vector<std::string> extra;
    double target;
  };
  const Case cases[] = {
      {"hot.mp3", "hot.mp4", {"--size", "160x120"}, -14.0},
      {"quiet.mp3", "quiet.m4a", {"--audio-only"}, -14.0},
      {"quiet.mp3", "quiet-16.wav", {"--audio-only", "--loudness", "-16"}, -16.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    std::vector<std::string> args = {file(c.song), "-o", file(c.out)};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    auto result = render(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Measured m = measureSound(file(c.out));
    std::printf("%s: %.2f LUFS, %.2f dBTP\n", c.out, m.lufs, m.truePeakDb);
    EXPECT_NEAR(m.lufs, c.target, 1.0);
    EXPECT_LE(m.truePeakDb, -1.0);
    EXPECT_NE(result.out.find("loudness"), std::string::npos) << result.out;
  }
  auto off =
      render({file("quiet.mp3"), "-o", file("quiet-off.wav"), "--audio-only", "--loudness", "off"});
  ASSERT_EQ(off.exitCode, 0) << off.err;
  const Measured level = measureSound(file("quiet-off.wav"));
  std::printf("quiet-off.wav: %.2f LUFS, %.2f dBTP\n", level.lufs, level.truePeakDb);
  EXPECT_LT(level.lufs, -30.0);
}

}  // namespace
}  // namespace orbitone
