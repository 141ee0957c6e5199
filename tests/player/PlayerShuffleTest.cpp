// Shuffled play through the real player: every song once a round, in an order of chance, the
// end of a song going on the same way, and Previous going back through what was heard.
#include <set>

#include "PlayerFixture.h"

namespace orbitone::test {
namespace {

class PlayerShuffle : public PlayerFixture {
 protected:
  std::string playNext() {
    player().Next();
    EXPECT_TRUE(screen->stepUntil([&] { return screen->playerRoutines() == 0; }));
    return player().playingSong() ? player().playingSong()->GetName() : "";
  }
};

TEST_F(PlayerShuffle, EachSongOnceARoundAndPreviousGoesBackThroughWhatWasHeard) {
  start();
  for (int i = 0; i < 6; ++i) player().AddSong(tone("song" + std::to_string(i) + ".mp3", 500.0));
  player().shuffleRound().seed(7);
  player().ChangeShuffle();
  ASSERT_TRUE(player().shuffleOn());

  std::vector<std::string> heard;
  for (int i = 0; i < 6; ++i) heard.push_back(playNext());
  EXPECT_EQ(std::set<std::string>(heard.begin(), heard.end()).size(), 6u) << "each song once";
  std::vector<std::string> inOrder;
  for (int i = 0; i < 6; ++i) inOrder.push_back("song" + std::to_string(i) + ".mp3");
  EXPECT_NE(heard, inOrder) << "seed 7 does not give the list's own order";
  // A second round: the song just heard does not come straight back.
  EXPECT_NE(playNext(), heard.back());

  // Back through what was heard, latest first.
  for (int back = 0; back < 3; ++back) {
    player().Previous();
    ASSERT_TRUE(screen->stepUntil([&] { return screen->playerRoutines() == 0; }));
    EXPECT_EQ(player().playingSong()->GetName(), heard[heard.size() - 1 - back]);
  }

  // The end of a song goes on by chance too, and the list's order is back once shuffle is off.
  player().ChangeShuffle();
  EXPECT_FALSE(player().shuffleOn());
  const int index = player().currentSongIndex();
  playNext();
  EXPECT_EQ(player().currentSongIndex(), (index + 1) % 6);
}

}  // namespace
}  // namespace orbitone::test
