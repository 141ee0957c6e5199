// Sorting the song list by the files' own tags: natural order of names, title, artist, album
// with disc and track numbers, length; reversed; saved in the new order with the current song
// kept current.
#include "import/SongOrder.h"

#include <cstdlib>

#include "ImportFixture.h"
#include "import/TagLibrary.h"

namespace orbitone::test {
namespace {

// Each pair is compared both ways round, and swapping the names must flip the sign; a sort needs
// that consistency.
TEST(NaturalCompareTest, DigitRunsByValueAndLetterCaseAside) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // The last pair has 20 and 21 digits, beyond what a 64-bit integer holds, so digit runs cannot
  // be compared by converting them to one.
  for (const Case& c : std::vector<Case>{{"Track 2.flac", "Track 10.flac", -1},
                                         {"track 10", "Track 9", 1},
                                         {"a", "B", -1},
                                         {"01 Intro", "1 Intro", -1},  // equal but for zeros
                                         {"disc1-2", "disc1-10", -1},
                                         {"same", "same", 0},
                                         {"abc", "abcd", -1},
                                         {"99999999999999999999", "100000000000000000000", -1}}) {
    // Reduced to -1, 0 or 1, because only the sign of the result is promised, not its size.
    const int got = naturalCompare(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    const int back = naturalCompare(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
  }
}

class SongOrderTest : public ImportFixture {
 protected:
  // Makes a tagged file and adds it to the player, so the order of calls is the list's first
  // order. The values stand in single quotes in a shell command and must not contain an
  // apostrophe. A failed ASSERT leaves only this function, not the test that called it.
  void tagged(const std::string& name, const std::string& title, const std::string& artist,
              const std::string& album, const std::string& disc, const std::string& track,
              double seconds) {
    const std::string path = music.file(name);
    const std::string command =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=duration=" + std::to_string(seconds) +
        " -metadata title='" + title + "' -metadata artist='" + artist + "' -metadata album='" +
        album + "' -metadata disc='" + disc + "' -metadata track='" + track + "' '" + path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    player->AddSong(path);
  }
  // Sorts the player's own list in place, so each call starts from the order the previous one
  // left.
  std::vector<std::string> sortedBy(SongSortKey key, bool reversed = false) {
    sortSongList(*player, key, reversed, library);
    return songNames();
  }
  TagLibrary library;
};

TEST_F(SongOrderTest, EveryOrderEitherWayRoundSavedAndTheCurrentSongKept) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
  tagged("Track 10.flac", "Zebra", "Beta", "Album B", "1", "2/9", 3.0);
  tagged("Track 2.flac", "apple", "Alpha", "Album B", "2", "1", 1.0);
  tagged("Track 1.flac", "Mango", "Alpha", "Album A", "1", "3", 2.0);
  tagged("track 3.flac", "banana", "Beta", "Album B", "1", "1", 4.0);
  // Asking for each song's tags starts the reading, and the wait below lets it finish; sorting
  // earlier could find tags or lengths not yet known.
  for (const SongRef& song : player->_currentPlayList._songs) library.find(song->GetSavePath());
  library.waitUntilIdle();
  player->_currentIndex = 1;  // "Track 2.flac"

  EXPECT_EQ(
      sortedBy(SongSortKey::FileName),
      (std::vector<std::string>{"Track 1.flac", "Track 2.flac", "track 3.flac", "Track 10.flac"}));
  EXPECT_EQ(player->_currentPlayList.GetSong(player->_currentIndex)->GetName(), "Track 2.flac");
  EXPECT_EQ(
      sortedBy(SongSortKey::FileName, true),
      (std::vector<std::string>{"Track 10.flac", "track 3.flac", "Track 2.flac", "Track 1.flac"}));
  // By title: apple, banana, Mango, Zebra, whatever the case of the first letter.
  EXPECT_EQ(
      sortedBy(SongSortKey::Title),
      (std::vector<std::string>{"Track 2.flac", "track 3.flac", "Track 1.flac", "Track 10.flac"}));
  // Album, then disc, then track ("2/9" reads 2).
  EXPECT_EQ(
      sortedBy(SongSortKey::Album),
      (std::vector<std::string>{"Track 1.flac", "track 3.flac", "Track 10.flac", "Track 2.flac"}));
  // Alpha's two songs come first, then Beta's; within Beta, disc 1 track 1 stands before disc 1
  // track 2.
  EXPECT_EQ(
      sortedBy(SongSortKey::Artist),
      (std::vector<std::string>{"Track 1.flac", "Track 2.flac", "track 3.flac", "Track 10.flac"}));
  // Reversed, so longest first: 4, 3, 2 and 1 seconds.
  EXPECT_EQ(
      sortedBy(SongSortKey::Length, true),
      (std::vector<std::string>{"track 3.flac", "Track 10.flac", "Track 1.flac", "Track 2.flac"}));
  // "Track 2.flac" is now last, at index 3, so the current index has moved with its song from 1.
  EXPECT_EQ(player->_currentPlayList.GetSong(player->_currentIndex)->GetName(), "Track 2.flac");
  EXPECT_EQ(player->_songsList.size(), 4u);

  // Saved as the list's order: the file lists the songs as they now stand.
  const std::string saved = playlistFile();
  std::vector<std::string> lines;
  // Takes the text up to each newline, so an entry counts only if its line is ended. The folder is
  // cut off because songNames() gives bare file names.
  for (std::size_t at = 0, end; (end = saved.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(fs::fileName(saved.substr(at, end - at)));
  EXPECT_EQ(lines, songNames());
}

}  // namespace
}  // namespace orbitone::test
