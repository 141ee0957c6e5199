// Start-up from the playlist files, the song list, and editing it.
#include <unistd.h>

#include <algorithm>

#include "PlayerFixture.h"
#include "platform/audio/SpatialAudioSettings.h"

namespace orbitone::test {
namespace {

// The two helpers read the same list from both sides: the captions on the screen, and the songs
// held by the controller's playlist. Tests compare them because an index is only meaningful while
// both have the same songs in the same order.
class PlayerSongList : public PlayerFixture {
 protected:
  std::vector<std::string> entryTexts() {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < screen->entryCount(); ++i) texts.push_back(screen->entryText(i));
    return texts;
  }
  std::vector<std::string> playlistNames() {
    std::vector<std::string> names;
    for (const auto& song : player()._currentPlayList._songs) names.push_back(song->GetName());
    return names;
  }
};

TEST_F(PlayerSongList, StartUpWithoutPlaylistsShowsAnEmptyUnnamedList) {
  start();
  // The folder must be there after a start with no playlists, since Playlist::LoadPlaylists throws
  // when it is missing.
  EXPECT_TRUE(fs::isFolder(Playlist::Folder()));
  EXPECT_EQ(player().Rsource, screen->sourceObject().component<SpatialAudioSettings>());
  EXPECT_NE(player().Rsource, nullptr);
  EXPECT_EQ(screen->entryCount(), 0u);
  EXPECT_EQ(player()._currentPlayList.GetName(), "");
  EXPECT_TRUE(player()._playLists.empty());
  EXPECT_EQ(screen->currentTime->text(), "0:00");
  EXPECT_FALSE(source().isPlaying());
  EXPECT_EQ(screen->playButton->sprite().name, "play");
}

TEST_F(PlayerSongList, StartUpWithOnePlaylistListsEachFileNameOnceInFileOrder) {
  // Four lines give two songs. The third repeats a.mp3 outright, and the fourth is refused because
  // its file name is already b.mp3, although its folder differs. The carriage return on the second
  // line must not end up in the name, and the last line counts without a newline.
  writePlaylistFile("Mix", "/music/a.mp3\n/music/b.mp3\r\n/music/a.mp3\n/elsewhere/b.mp3");
  DevLog::instance().clear();
  start();
  EXPECT_EQ(entryTexts(), (std::vector<std::string>{"a.mp3", "b.mp3"}));
  EXPECT_EQ(playlistNames(), entryTexts());
  EXPECT_EQ(player()._currentPlayList.GetName(), "Mix");
  // Listing songs starts none of them; -1 stands for no current song.
  EXPECT_EQ(player().currentSongIndex(), -1);
  EXPECT_TRUE(DevLog::instance().contains("a.mp3Already in playlsit"));
  EXPECT_TRUE(DevLog::instance().contains("b.mp3Already in playlsit"));
  EXPECT_FALSE(source().isPlaying());
  // Entries are clones of the template placed in the song list.
  EXPECT_EQ(screen->songList->childCount(), 2u);
}

TEST_F(PlayerSongList, StartUpWithTwoPlaylistsKeepsOnlyTheOneListedLast) {
  writePlaylistFile("One", "/music/x.mp3\n");
  writePlaylistFile("Two", "/music/y.mp3\n/music/z.mp3\n");
  // No listing order is assumed: the test asks for the order itself, then expects start-up to keep
  // whichever list came last.
  auto listed = Playlist::LoadPlaylists();
  ASSERT_EQ(listed.size(), 2u);
  bool twoIsLast = listed.back().GetName() == "Two";
  start();
  EXPECT_EQ(player()._playLists.size(), 2u);
  EXPECT_EQ(player()._currentPlayList.GetName(), listed.back().GetName());
  EXPECT_EQ(entryTexts(), twoIsLast ? (std::vector<std::string>{"y.mp3", "z.mp3"})
                                    : (std::vector<std::string>{"x.mp3"}));
  // The first playlist's entries were destroyed, not just forgotten.
  EXPECT_EQ(screen->songList->childCount(), screen->entryCount());
}

TEST_F(PlayerSongList, DeletingThePlayingSongKeepsItSoundingAndListsParallel) {
  start();
  // Two seconds a song leaves 3.mp3 still sounding when the checks after its deletion run.
  for (const char* name : {"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"})
    player().AddSong(tone(name, 1000.0, 2.0));
  screen->clickEntry(2);
  ASSERT_TRUE(screen->waitForClip("3.mp3"));
  ClipRef playing = source().clip();

  player().DeleteSong();
  screen->frames(1);
  EXPECT_EQ(entryTexts(), (std::vector<std::string>{"1.mp3", "2.mp3", "4.mp3", "5.mp3"}));
  EXPECT_EQ(playlistNames(), entryTexts());
  EXPECT_EQ(screen->songList->childCount(), 4u);
  // The index is reset rather than left at 2, where 4.mp3 now stands. A second delete would
  // otherwise remove a song nobody picked.
  EXPECT_EQ(player().currentSongIndex(), -1);
  EXPECT_EQ(source().clip(), playing);
  EXPECT_TRUE(source().isPlaying());

  player().DeleteSong();  // nothing started since: no effect
  EXPECT_EQ(screen->entryCount(), 4u);

  // With the index at -1, Next begins at the top of the list instead of going on to 4.mp3, the
  // deleted song's neighbour.
  player().Next();
  EXPECT_EQ(player().currentSongIndex(), 0);
  EXPECT_TRUE(screen->waitForClip("1.mp3"));
}

TEST_F(PlayerSongList, ClearingDuringPlaybackLetsTheSongEndWithNothingAfterIt) {
  start();
  player().AddSong(tone("a.mp3", 1000.0, 0.5));
  player().AddSong(tone("b.mp3", 1000.0, 0.5));
  screen->clickEntry(0);
  ASSERT_TRUE(screen->waitForClip("a.mp3"));

  player().ClearAllSongs();
  screen->frames(1);
  EXPECT_EQ(screen->entryCount(), 0u);
  EXPECT_EQ(screen->songList->childCount(), 0u);
  EXPECT_EQ(player()._currentPlayList.TotalSongs(), 0);
  EXPECT_TRUE(source().isPlaying());

  ASSERT_TRUE(screen->stepUntil([&] { return !source().isPlaying(); }));
  // These further frames give a wrongly started load of b.mp3 time to show itself as a routine, a
  // new clip or renewed playback.
  screen->frames(30);
  EXPECT_EQ(screen->playerRoutines(), 0u);
  EXPECT_EQ(source().clip()->name(), "a.mp3");
  EXPECT_FALSE(source().isPlaying());
}

TEST_F(PlayerSongList, DeleteAndClearLastAfterRestartAndARenameChangesNoFile) {
  start();
  std::string a = tone("a.mp3");
  std::string b = tone("b.mp3");
  std::string c = tone("c.mp3");
  for (const auto& path : {a, b, c}) player().AddSong(path);
  player().SavePlaylist();
  // The rename changes only the name held in memory. The save after it must still go to
  // Music_playlist.playlist, which the count of one file below confirms.
  player().PlayListNameChange();
  EXPECT_EQ(player()._currentPlayList.GetName(), "Script");  // the controller's object
  player().SavePlaylist();

  const std::string file = Playlist::Folder() + "Music_playlist.playlist";
  EXPECT_EQ(fs::readText(file), a + "\n" + b + "\n" + c + "\n");
  EXPECT_EQ(fs::listFiles(Playlist::Folder()).size(), 1u);

  // Clicking makes b.mp3 the current song, the one DeleteSong removes. The file is then checked
  // with no SavePlaylist call between, so the deletion has to write it itself.
  screen->clickEntry(1);
  player().DeleteSong();
  EXPECT_EQ(fs::readText(file), a + "\n" + c + "\n");
  restart();
  EXPECT_EQ(entryTexts(), (std::vector<std::string>{"a.mp3", "c.mp3"}));
  EXPECT_EQ(player()._currentPlayList.GetName(), "Music_playlist");

  // Only the file carries the list across a restart, so an empty list afterwards shows that
  // clearing was written too.
  player().ClearAllSongs();
  restart();
  EXPECT_EQ(screen->entryCount(), 0u);
}

// A playlist file holds one path per line, and both \n and \r end a line when it is read. A path
// such as "two\nlines.mp3" would come back as two songs, so it is refused before it enters the
// list.
TEST_F(PlayerSongList, APathWithALineBreakIsRefusedWithAMessage) {
  start();
  const std::size_t before = DevLog::instance().size();
  player().AddSong(data.path() + "/music/two\nlines.mp3");
  player().AddSong(data.path() + "/music/old\rmac.mp3");
  EXPECT_EQ(screen->entryCount(), 0u);
  EXPECT_EQ(player()._currentPlayList.TotalSongs(), 0);
  int warnings = 0;
  for (const auto& line : DevLog::instance().linesSince(before))
    if (line.level == LogLevel::Warning && line.text.find("line break") != std::string::npos)
      ++warnings;
  EXPECT_EQ(warnings, 2);
  player().SavePlaylist();
  EXPECT_EQ(fs::readText(Playlist::Folder() + "Music_playlist.playlist"), "");
}

// One playlist file that cannot be read leaves the others to load: the list is the last
// readable one's.
TEST_F(PlayerSongList, AnUnreadablePlaylistIsPassedOverWithAWarning) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
  writePlaylistFile("Readable", tone("a.mp3") + "\n");
  writePlaylistFile("Locked", tone("b.mp3") + "\n");
  std::filesystem::permissions(Playlist::Folder() + "Locked.playlist",
                               std::filesystem::perms::none);
  start();
  // This holds in either listing order: Locked adds nothing, whether it is met before or after
  // Readable.
  EXPECT_EQ(entryTexts(), (std::vector<std::string>{"a.mp3"}));
  EXPECT_TRUE(DevLog::instance().contains("Locked.playlist passed over"));
}

}  // namespace
}  // namespace orbitone::test
