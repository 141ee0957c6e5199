// Songs that follow each other join without a gap: the next one is decoded before the current
// one ends and plays from the sample after its last, measured in what the mixer rendered.
#include <algorithm>
#include <cmath>
#include <functional>

#include "PlayerFixture.h"
#include "platform/audio/ClipLoader.h"

namespace orbitone::test {
namespace {

class PlayerGapless : public PlayerFixture {
 protected:
  // Sample-exact WAV songs (an MP3 carries its encoder's padding, a gap of its own).
  std::string wavTone(const std::string& fileName, double hz, double seconds, int rate = 48000) {
    std::string path = data.path() + "/" + fileName;
    EXPECT_TRUE(writeWav(path, makeTone(hz, seconds, rate, 2, 0.5), 2, rate));
    return path;
  }

  // Steps until `done`. The mixer renders a frame a step, far faster than real time, so each step
  // first waits for the decode ahead as a render does: the join is then the same on a busy
  // machine as on an idle one.
  bool playUntil(const std::function<bool()>& done, int maxFrames) {
    return screen->stepUntil(
        [&] {
          if (const auto& next = player().followingLoad(); next && !next->done()) next->wait();
          return done();
        },
        maxFrames);
  }

  // The longest run of silence (1 ms windows below -40 dBFS) between the first and the last
  // sound in what the mixer rendered, in milliseconds.
  double longestGapMs() const {
    const std::vector<float>& out = screen->captured();
    const int window = screen->sampleRate() / 1000;
    std::vector<bool> loud;
    for (std::size_t at = 0; at + window * 2 <= out.size(); at += window * 2) {
      double sum = 0.0;
      for (int i = 0; i < window * 2; ++i) sum += double(out[at + i]) * out[at + i];
      loud.push_back(std::sqrt(sum / (window * 2)) > 0.01);
    }
    const auto first = std::find(loud.begin(), loud.end(), true);
    const auto last = std::find(loud.rbegin(), loud.rend(), true).base();
    int longest = 0;
    int run = 0;
    for (auto it = first; it < last; ++it) {
      run = *it ? 0 : run + 1;
      longest = std::max(longest, run);
    }
    return longest;
  }
};

TEST_F(PlayerGapless, AlbumSongsJoinWithoutAGapAndTheListStillWraps) {
  start();
  // Lengths that end inside a frame, as real songs do.
  player().AddSong(wavTone("1.wav", 440.0, 1.01));
  player().AddSong(wavTone("2.wav", 660.0, 0.97));
  screen->clickEntry(0);
  ASSERT_TRUE(screen->waitForClip("1.wav"));
  screen->clearCaptured();

  ASSERT_TRUE(playUntil([&] { return player().currentSongIndex() == 1; }, 120));
  EXPECT_EQ(source().clip()->name(), "2.wav");
  EXPECT_EQ(screen->songText->text(), "2.wav");
  EXPECT_LT(source().time(), 0.1f);
  screen->frames(12);
  EXPECT_LT(longestGapMs(), 2.0) << "a gap between the songs";
  // The last song wraps to the first by the end-of-clip step, as before.
  ASSERT_TRUE(playUntil([&] { return player().currentSongIndex() == 0; }, 120));
  ASSERT_TRUE(screen->waitForClip("1.wav"));
  EXPECT_TRUE(source().isPlaying());
}

TEST_F(PlayerGapless, RepeatOneStillStartsTheSameSongAndOtherRatesStillFollow) {
  start();
  player().AddSong(wavTone("1.wav", 440.0, 1.0));
  player().AddSong(wavTone("2.wav", 660.0, 1.0, 44100));
  player().ChangeMode();  // repeat one
  screen->clickEntry(0);
  ASSERT_TRUE(screen->waitForClip("1.wav"));
  screen->frames(90);
  EXPECT_EQ(player().currentSongIndex(), 0);
  EXPECT_EQ(source().clip()->name(), "1.wav");
  EXPECT_TRUE(source().isPlaying());

  // Back to repeat-all: a song of another rate cannot join the stream, and still follows
  // from its clip decoded ahead.
  player().ChangeMode();
  ASSERT_TRUE(playUntil([&] { return player().currentSongIndex() == 1; }, 120));
  // Its clip comes when its load finishes, however long the decode takes on a busy machine.
  ASSERT_TRUE(screen->waitForClip("2.wav"));
  EXPECT_TRUE(source().isPlaying());
}

TEST_F(PlayerGapless, ShuffleJoinsTheSongItDrewWithoutAGap) {
  start();
  for (const char* name : {"1.wav", "2.wav", "3.wav"}) player().AddSong(wavTone(name, 440.0, 0.99));
  player().ChangeShuffle();
  screen->clickEntry(0);
  ASSERT_TRUE(screen->waitForClip("1.wav"));
  screen->clearCaptured();
  // Drawn once: the song that follows is one of the other two, and it is what plays next.
  ASSERT_TRUE(playUntil([&] { return player().currentSongIndex() != 0; }, 120));
  const std::string drawn = source().clip()->name();
  EXPECT_TRUE(drawn == "2.wav" || drawn == "3.wav") << drawn;
  EXPECT_EQ(screen->songText->text(), drawn);
  screen->frames(12);
  EXPECT_LT(longestGapMs(), 2.0);
}

}  // namespace
}  // namespace orbitone::test
