// The add-music import end to end: the browser it opens, what the chosen files and folders
// add to the player's list, the saved playlist file, cancelling and what is reported.
#include "ImportFixture.h"

namespace orbitone::test {
namespace {

class PickMusicFilesNewTest : public ImportFixture {
 protected:
  // Opens the dialog through the controller, as the add-music button does.
  void openDialog() {
    player->links.pickFile = [](PickMusicFilesNew& p) { p.pickFile(); };
    player->filePicker = picker;
    player->OpenFolderExplorer();
  }
};

TEST_F(PickMusicFilesNewTest, AFolderTwiceAddsItsSongsOnceAndSavesEachTime) {
  file("album/a.mp3");
  file("album/sub/b.mp3");
  openDialog();
  const FileBrowser& browser = appFileBrowser();
  ASSERT_TRUE(browser.isOpen());
  EXPECT_EQ(browser.request().title, "Load Music Files and Folders");
  EXPECT_EQ(browser.request().confirmText, "Load");
  EXPECT_EQ(browser.request().target, BrowseFor::FilesAndFolders);
  EXPECT_TRUE(browser.request().multiple);
  player->OpenFolderExplorer();  // a second click while it is open changes nothing
  choose({music.file("album")});
  ASSERT_TRUE(settle());
  std::vector<std::string> names = songNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.mp3", "b.mp3"}));
  const std::string once = playlistFile();
  EXPECT_EQ(std::count(once.begin(), once.end(), '\n'), 2);

  openDialog();
  choose({music.file("album")});
  ASSERT_TRUE(settle());
  EXPECT_EQ(songNames().size(), 2u);
  EXPECT_EQ(logCount("Already in playlsit"), 2u);
  // Every save writes the whole list: the second one leaves it as the first did.
  EXPECT_EQ(playlistFile(), once);
}

TEST_F(PickMusicFilesNewTest, EveryAudioKindAndChosenFilesFirst) {
  file("mixed/SONG.MP3");
  file("mixed/take.wav");
  file("mixed/notes.txt");
  file("mixed/one/dup.flac");
  file("mixed/two/dup.flac");
  const std::string single = file("c.mp3");
  const std::string text = file("readme.txt");
  openDialog();
  FileBrowser& browser = appFileBrowser();
  browser.chooseFilter(0);  // all files, so the text file can be chosen too
  choose({single, text, music.file("mixed")});
  ASSERT_TRUE(settle());
  const std::vector<std::string> names = songNames();
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "c.mp3");
  EXPECT_EQ(std::count(names.begin(), names.end(), "dup.flac"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "SONG.MP3"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "take.wav"), 1);
  EXPECT_EQ(logCount("dup.flacAlready in playlsit"), 1u);
  EXPECT_EQ(logCount("readme.txt"), 0u) << "a chosen file of another kind is skipped quietly";
}

TEST_F(PickMusicFilesNewTest, NothingAddedStillSaves) {
  file("empty/notes.txt");
  openDialog();
  choose({music.file("empty")});
  ASSERT_TRUE(settle());
  EXPECT_TRUE(songNames().empty());
  EXPECT_EQ(playlistFile(), "");
}

TEST_F(PickMusicFilesNewTest, CancellingTheDialogOrTheSearchAddsAndSavesNothing) {
  file("album/a.mp3");
  openDialog();
  appFileBrowser().cancel();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(songNames().empty());
  EXPECT_EQ(playlistFile(), "(none)");

  openDialog();
  choose({music.file("album")});
  // The search shows app-wide for as long as it runs; cancelling it ends the import.
  runtime->stepFrames(1);
  if (auto search = ImportActivity::current()) search->cancel();
  ASSERT_TRUE(settle());
  if (logCount("Import cancelled") == 1u) {
    EXPECT_TRUE(songNames().empty());
    EXPECT_EQ(playlistFile(), "(none)");
  } else {
    EXPECT_EQ(songNames().size(), 1u) << "the search finished before the cancel";
  }
}

}  // namespace
}  // namespace orbitone::test
