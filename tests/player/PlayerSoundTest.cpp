// What the listener hears while the player plays, measured on the mixer's rendered output.
#include "PlayerFixture.h"

namespace orbitone::test {
namespace {

// Measures sound through the capture buffer: playTone gets a song running, then listen returns a
// fresh stretch of output.
class PlayerSound : public PlayerFixture {
 protected:
  void playTone(double hz, int channels = 2) {
    start();
    player().AddSong(tone("tone.mp3", hz, 3.0, channels));
    screen->clickEntry(0);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(screen->waitForClip("tone.mp3"));
    screen->frames(3);
  }
  // Renders half a second and returns it.
  std::vector<float> listen() {
    // Dropping earlier output keeps sound from before a pause, pitch or position change out of the
    // measurement.
    screen->clearCaptured();
    screen->frames(30);
    return screen->captured();
  }
};

TEST_F(PlayerSound, APlaying1kHzSongPeaksAt1kHzAndIsSilentWhenPaused) {
  playTone(1000.0);
  auto heard = listen();
  EXPECT_NEAR(peakFrequency(channelOf(heard, 2, 0), screen->sampleRate()), 1000.0, 25.0);
  auto level = rmsLevels(heard);
  // The channels are summed so that the check doesn't depend on how the sound is balanced between
  // them.
  EXPECT_GT(level.left + level.right, 0.05);

  player().Pause();
  screen->frames(2);  // let the last block that was already mixed go by
  auto paused = rmsLevels(listen());
  EXPECT_LT(paused.left + paused.right, 1e-4);
}

TEST_F(PlayerSound, PitchOnePointFiveMovesThePeakAndShowsInThePitchText) {
  playTone(1000.0);
  source().setPitch(1.5f);
  screen->frames(2);
  EXPECT_EQ(screen->pitchText->text(), "1.5");
  // Pitch scales the playback rate, so 1000 Hz at 1.5 is heard at 1500 Hz.
  EXPECT_NEAR(peakFrequency(channelOf(listen(), 2, 0), screen->sampleRate()), 1500.0, 25.0);
}

struct SideCase {
  const char* name;
  float x;
  int channels;
  bool rightLouder;
};

// Adds only the parameter interface, because PlayerSound already derives from Test and
// TestWithParam would bring in a second Test base.
class PlayerSoundSide : public PlayerSound, public ::testing::WithParamInterface<SideCase> {};

TEST_P(PlayerSoundSide, APositionedSourceIsLouderOnItsSide) {
  playTone(1000.0, GetParam().channels);
  // Fully spatial, so the position decides the balance.
  source().setSpatialBlend(1.0f);
  screen->sourceObject().setPosition({GetParam().x, 0.0f, 0.0f});
  screen->frames(2);
  auto level = rmsLevels(listen());
  if (GetParam().rightLouder)
    EXPECT_GT(level.right, 1.5 * level.left);
  else
    EXPECT_GT(level.left, 1.5 * level.right);
}

// Mono and stereo files are both tried on each side, as a stereo song must follow the position
// too.
INSTANTIATE_TEST_SUITE_P(Sides, PlayerSoundSide,
                         ::testing::Values(SideCase{"MonoRight", 2.0f, 1, true},
                                           SideCase{"MonoLeft", -2.0f, 1, false},
                                           SideCase{"StereoRight", 2.0f, 2, true},
                                           SideCase{"StereoLeft", -2.0f, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orbitone::test
