/*
 * Checks songs and playlists without a player screen, from a path to the file on disk and back. A
 * path becomes a Song, a Playlist holds shared songs and refuses a second one with the same file
 * name, and Save writes their paths to a file named after the list. Load goes the other way,
 * handing each line to a SongSink, while LoadPlaylists finds the files in the folder. Tests that
 * use files set up a DataDirScope first and then create the playlist folder, because saving and
 * listing throw without it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/core/Log.h"
#include "platform/storage/FileSystem.h"
#include "player/Playlist.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// Stands in for the player: takes lines the way the controller's AddSong does.
struct CollectingPlayer : SongSink {
  // This list drops repeated names while the vector below keeps each path handed over, so a test
  // can tell what was read from what was accepted.
  Playlist current{""};
  std::vector<std::string> lines;
  void AddSong(const std::string& path) override {
    lines.push_back(path);
    current.AddSong(std::make_shared<Song>(path));
  }
};

TEST(Song, NameAddressAndType) {
  struct Case {
    std::string path, name, address;
    AudioType type;
  };
  for (const auto& c : std::vector<Case>{
           {"/music/Song.mp3", "Song.mp3", "file:////music/Song.mp3", AudioType::MPEG},
           {"plain.MP3", "plain.MP3", "file:///plain.MP3", AudioType::MPEG},
           // Characters an address gives a meaning to are escaped, so loading finds this file.
           {"/m/song%20one #2.mp3", "song%20one #2.mp3", "file:////m/song%2520one%20%232.mp3",
            AudioType::MPEG},
           // Any other name is read by its content.
           {"/m/master.flac", "master.flac", "file:////m/master.flac", AudioType::Unknown},
           {"/m/mp3s/take", "take", "file:////m/mp3s/take", AudioType::Unknown},
           {"", "", "file:///", AudioType::Unknown},
       }) {
    Song s(c.path);
    EXPECT_EQ(s.GetName(), c.name);
    EXPECT_EQ(s.GetPath(), c.address);
    // The save path stays exactly as given, since this is what goes into the playlist file; only
    // the address is escaped.
    EXPECT_EQ(s.GetSavePath(), c.path);
    EXPECT_EQ(s.GetType(), c.type) << c.path;
  }
}

TEST(Playlist, DuplicatesByExactFileNameAndIdentityLookups) {
  test::DataDirScope data;
  Playlist p("Mix");
  auto first = std::make_shared<Song>("/a/song.mp3");
  EXPECT_TRUE(p.AddSong(first));
  EXPECT_TRUE(p.AddSong(std::make_shared<Song>("/a/Song.mp3")));    // case differs: new song
  EXPECT_FALSE(p.AddSong(std::make_shared<Song>("/b/song.mp3")));   // same name elsewhere
  EXPECT_FALSE(p.AddSong(std::make_shared<Song>("/a//song.mp3")));  // same file, other spelling
  EXPECT_EQ(p.TotalSongs(), 2);
  EXPECT_EQ(p.GetSong(0), first);
  EXPECT_EQ(p.Find(first), 0);
  // An equal path is not enough: the lookup compares objects, so a new Song for the same file is
  // not found.
  EXPECT_EQ(p.Find(std::make_shared<Song>("/a/song.mp3")), -1);  // only this very object
  // Indexes just past either end give null rather than an error.
  EXPECT_EQ(p.GetSong(p.TotalSongs()), nullptr);
  EXPECT_EQ(p.GetSong(-1), nullptr);
  p.RemoveSongAt(0);
  EXPECT_EQ(p.GetSong(0)->GetName(), "Song.mp3");
}

TEST(Playlist, EverySaveWritesTheWholeListOnceAndLoadingGivesEachNameOnce) {
  test::DataDirScope data;
  fs::createFolder(Playlist::Folder());
  const std::string file = data.path() + "/PlayLists/Music_playlist.playlist";
  // What the append-only format left behind still reads back, each name once.
  fs::appendText(file, "/m/one.mp3\n/m/two.mp3\n/m/one.mp3\n/m/two.mp3\n");
  CollectingPlayer player;
  Playlist("Music_playlist").Load(player);
  // All four lines reach the sink; the repeats are dropped by the list's AddSong, not by Load.
  EXPECT_EQ(player.lines.size(), 4u);
  ASSERT_EQ(player.current.TotalSongs(), 2);
  EXPECT_EQ(player.current.GetSong(0)->GetSavePath(), "/m/one.mp3");
  EXPECT_EQ(player.current.GetSong(1)->GetSavePath(), "/m/two.mp3");

  Playlist p = player.current;
  // The collected list is unnamed and would be saved to ".playlist"; the name decides which file
  // Save replaces.
  p.SetName("Music_playlist");
  p.Save();
  // A save that appended would leave four lines here instead of two.
  p.Save();
  EXPECT_EQ(fs::readText(file), "/m/one.mp3\n/m/two.mp3\n");
  p.RemoveSongAt(0);
  p.Save();
  EXPECT_EQ(fs::readText(file), "/m/two.mp3\n");
  // The write goes through a file beside it that is renamed over it: nothing else is left.
  EXPECT_EQ(fs::listFiles(Playlist::Folder()), std::vector<std::string>{file});
  // A removed name may come back.
  EXPECT_TRUE(p.AddSong(std::make_shared<Song>("/other/one.mp3")));
}

TEST(Playlist, AnEntryThatCannotBeLookedAtIsPassedOverAndTheOthersAreListed) {
  test::DataDirScope data;
  fs::createFolder(Playlist::Folder());
  fs::appendText(Playlist::Folder() + "Good.playlist", "/m/a.mp3\n");
  // This link points to itself, so looking it up fails with an error, which must not end the
  // listing. The next link merely has no target; a warning is checked only for the loop.
  std::filesystem::create_symlink("Loop.playlist", Playlist::Folder() + "Loop.playlist");
  std::filesystem::create_symlink("Missing.mp3", Playlist::Folder() + "Dangling.playlist");
  const std::size_t before = DevLog::instance().size();
  const auto lists = Playlist::LoadPlaylists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].GetName(), "Good");
  bool warned = false;
  for (const auto& line : DevLog::instance().linesSince(before))
    warned = warned || (line.level == LogLevel::Warning &&
                        line.text.find("Loop.playlist") != std::string::npos);
  EXPECT_TRUE(warned);
}

TEST(Playlist, ReadingHonoursBomAndEveryLineEnding) {
  // The leading mark is dropped, "\r\n" counts as one break and a lone "\r" as another. Two
  // newlines in a row leave an empty line between them, and the last line needs no ending.
  EXPECT_EQ(Playlist::SplitLines("\xEF\xBB\xBF/a.mp3\r\n/b.mp3\r/c.mp3\n\n/d.mp3"),
            (std::vector<std::string>{"/a.mp3", "/b.mp3", "/c.mp3", "", "/d.mp3"}));
  // A final newline ends the last line rather than opening an empty one.
  EXPECT_EQ(Playlist::SplitLines("/a.mp3\n"), std::vector<std::string>{"/a.mp3"});
  EXPECT_TRUE(Playlist::SplitLines("").empty());
}

TEST(Playlist, SavedListsReadBackWholeWhateverTheirPathsStartWith) {
  test::DataDirScope data;
  fs::createFolder(Playlist::Folder());
  const std::string bom = "\xEF\xBB\xBF";
  // Reading drops one mark at the start of a file, so a first path that itself begins with those
  // bytes is the hard case: written plainly, the first pair would read back as "" and "/". A mark
  // on a later line must survive, and so must an empty last path.
  for (const auto& paths : std::vector<std::vector<std::string>>{
           {bom, "/"},  // a file holding two marks, a newline and "/" read as these two
           {bom + "/m/a.mp3", "/m/b.mp3"},
           {"/m/a.mp3", bom + "/m/b.mp3"},
           {"/m/a.mp3", ""},
       }) {
    Playlist saved("Round");
    for (const auto& path : paths) saved.AddSong(std::make_shared<Song>(path));
    saved.Save();
    EXPECT_EQ(saved.ReadPaths(), paths) << paths.front();
  }
  // A file written before the mark was ever written keeps reading as it did.
  fs::writeTextAtomically(Playlist::Folder() + "Old.playlist", "/m/a.mp3\n");
  EXPECT_EQ(Playlist("Old").ReadPaths(), std::vector<std::string>{"/m/a.mp3"});
}

TEST(Playlist, EmptyLineHandsAnEmptyPathToThePlayer) {
  test::DataDirScope data;
  fs::createFolder(Playlist::Folder());
  // The second newline ends an empty line, which is passed on as a path and not skipped.
  fs::appendText(Playlist::Folder() + "x.playlist", "/m/a.mp3\n\n");
  CollectingPlayer player;
  Playlist("x").Load(player);
  EXPECT_EQ(player.lines, (std::vector<std::string>{"/m/a.mp3", ""}));
  EXPECT_EQ(player.current.GetSong(1)->GetName(), "");
}

TEST(Playlist, ListingTakesOnlyPlaylistFilesAndCutsTheirNames) {
  test::DataDirScope data;
  std::string folder = Playlist::Folder();
  fs::createFolder(folder);
  fs::createFolder(folder + "sub.playlist");  // a folder is not a playlist
  fs::appendText(folder + "Mix.playlist", "");
  // The ending must close the name, so ".playlist" in the middle does not qualify. The file called
  // just ".playlist" does, and its name is cut to nothing.
  fs::appendText(folder + "notes.playlist.bak", "");
  Playlist unnamed("");
  unnamed.AddSong(std::make_shared<Song>("/m/a.mp3"));
  unnamed.Save();  // goes to ".playlist"
  EXPECT_TRUE(fs::exists(folder + ".playlist"));

  // A set keeps the check independent of the order in which the folder is listed.
  std::set<std::string> names;
  for (const auto& p : Playlist::LoadPlaylists()) names.insert(p.GetName());
  EXPECT_EQ(names, (std::set<std::string>{"Mix", ""}));
}

TEST(Playlist, MissingFolderOrFileEndsTheOperationWithAnError) {
  test::DataDirScope data;
  EXPECT_ANY_THROW(Playlist::LoadPlaylists());
  EXPECT_ANY_THROW(Playlist("Mix").Save());
  // With the folder in place, the last failure can come only from the absent file.
  fs::createFolder(Playlist::Folder());
  CollectingPlayer player;
  EXPECT_ANY_THROW(Playlist("absent").Load(player));
}

}  // namespace
}  // namespace orbitone
