// Songs that follow each other join without a gap: the next one is decoded before the current
// one ends and plays from the sample after its last, measured in what the mixer rendered.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "platform/audio/ClipLoader.h"
#include "player/ShuffleRound.h"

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

  // One frame, with the song loads (the pick's and the one ahead) finished first, as a render
  // waits for them: what plays then does not depend on the machine's speed.
  void stepWaitingForLoads() {
    for (const auto* load : {&player().pendingLoad(), &player().followingLoad()})
      if (*load && !(*load)->done()) (*load)->wait();
    screen->frames(1);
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

TEST_F(PlayerGapless, ASongDrawnAheadThatCannotJoinIsStillTheOneThatFollows) {
  start();
  player().AddSong(wavTone("1.wav", 440.0, 1.0));
  // Another rate: decoded ahead, started by the end-of-clip step.
  for (const char* name : {"2.wav", "3.wav"}) player().AddSong(wavTone(name, 660.0, 1.0, 44100));
  // A seed that draws the third song ahead, and would draw the second if the end drew again.
  const auto& songs = player()._currentPlayList._songs;
  unsigned seed = 0;
  for (;; ++seed) {
    ShuffleRound round;
    round.seed(seed);
    if (round.next(songs, songs[0]) == songs[2] && round.next(songs, songs[0]) == songs[1]) break;
  }
  player().shuffleRound().seed(seed);
  player().ChangeShuffle();
  screen->clickEntry(0);
  ASSERT_TRUE(screen->waitForClip("1.wav"));
  ASSERT_TRUE(playUntil([&] { return player().currentSongIndex() != 0; }, 120));
  EXPECT_EQ(player().currentSongIndex(), 2);
  ASSERT_TRUE(screen->waitForClip("3.wav"));
}

// A seed with which the shuffle, after the first song of `songs`, draws `wanted`.
unsigned seedDrawing(const std::vector<SongRef>& songs, const SongRef& wanted) {
  for (unsigned seed = 0;; ++seed) {
    ShuffleRound round;
    round.seed(seed);
    if (round.next(songs, songs.front()) == wanted) return seed;
  }
}

// Whatever changes while the next song waits queued, the end of the song goes by the rules of
// that moment: what was queued before the change plays only if it still follows.
TEST_F(PlayerGapless, TheQueuedSongFollowsEveryChangeOfTheList) {
  struct Case {
    const char* change;
    std::function<void()> before;    // before the first song starts
    std::function<void()> act;       // once the song that follows is queued
    std::vector<std::string> heard;  // the clips on the source from then on
    bool playingAfter;
  };
  const auto nothing = [] {};
  // The shuffle draws the third song after the first.
  const auto drawThird = [this] {
    const auto& songs = player()._currentPlayList._songs;
    player().shuffleRound().seed(seedDrawing(songs, songs[2]));
  };
  const std::vector<Case> cases = {
      {"nothing", nothing, nothing, {"1.wav", "2.wav"}, true},
      {"clear", nothing, [this] { player().ClearAllSongs(); }, {"1.wav"}, false},
      {"delete the current song", nothing, [this] { player().DeleteSong(); }, {"1.wav"}, false},
      {"sort the third song next",
       nothing,
       [this] {
         player().ReorderSongs({0, 2, 1});
       },
       {"1.wav", "3.wav"},
       true},
      {"sort the queued song first",
       nothing,
       [this] {
         player().ReorderSongs({1, 0, 2});
       },
       {"1.wav", "3.wav"},
       true},
      {"repeat one", nothing, [this] { player().ChangeMode(); }, {"1.wav"}, true},
      {"shuffle on",
       nothing,
       [&] {
         player().ChangeShuffle();
         drawThird();
       },
       {"1.wav", "3.wav"},
       true},
      {"shuffle off",
       [&] {
         player().ChangeShuffle();
         drawThird();
       },
       [this] { player().ChangeShuffle(); },
       {"1.wav", "2.wav"},
       true},
      {"pick the third song", nothing, [this] { screen->clickEntry(2); }, {"1.wav", "3.wav"}, true},
      {"switch the list",
       nothing,
       [this] {
         player().playSongs({data.path() + "/3.wav", data.path() + "/1.wav"});
       },
       {"1.wav", "3.wav"},
       true},
      {"a recording restarts the song",
       nothing,
       [this] { player().StartAudioRecord(); },
       {"1.wav"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    std::filesystem::remove_all(Playlist::Folder());  // what the cases before saved
    start();
    for (const char* name : {"1.wav", "2.wav", "3.wav"})
      player().AddSong(wavTone(name, 440.0, 2.0));
    c.before();
    screen->clickEntry(0);
    ASSERT_TRUE(screen->waitForClip("1.wav"));
    screen->clearCaptured();
    // Half a second before the end, with the song that follows decoded and queued.
    ASSERT_TRUE(
        playUntil([&] { return source().time() >= 1.5f && source().hasQueuedClip(); }, 120));
    c.act();
    // A second on: past the end, and not yet past the end of a song started then.
    std::vector<std::string> heard = {"1.wav"};
    for (int frame = 0; frame < 60; ++frame) {
      stepWaitingForLoads();
      const ClipRef& clip = source().clip();
      if (clip && clip->name() != heard.back()) heard.push_back(clip->name());
    }
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(source().isPlaying(), c.playingAfter);
    // Taking the queued song back holds the voices for an instant: no silence may come of it.
    EXPECT_LT(longestGapMs(), 2.0);
    if (player().soundFlow().recording()) player().OncancelClick();
  }
}

}  // namespace
}  // namespace orbitone::test
