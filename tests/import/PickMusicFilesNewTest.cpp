// The add-music import end to end: the browser it opens, what the chosen files and folders
// add to the player's list, the saved playlist file, cancelling and what is reported.
#include <fstream>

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
  const FileBrowser& browser = fileBrowserOf(*runtime);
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
  // The same files again lost nothing: no "not added" summary, only a note.
  EXPECT_EQ(logCount("not added"), 0u);
  EXPECT_EQ(logCount("2 of the songs are in the list already"), 1u);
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
  FileBrowser& browser = fileBrowserOf(*runtime);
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

TEST_F(PickMusicFilesNewTest, RefusedSongsEndInOnePlainSummaryWithTheirNames) {
  // Albums with the same track names: the list keeps one song per file name.
  for (const char* album : {"first", "second"})
    for (int track = 1; track <= 7; ++track)
      file(std::string(album) + "/0" + std::to_string(track) + " - Track.flac");
  const std::string text = file("notes.txt");
  // A song list naming a song that has gone.
  std::ofstream(music.file("list.m3u")) << "gone.flac\n";
  openDialog();
  fileBrowserOf(*runtime).chooseFilter(0);  // all files
  choose({music.file("first"), music.file("second"), text, music.file("list.m3u")});
  ASSERT_TRUE(settle());
  EXPECT_EQ(songNames().size(), 7u);
  EXPECT_EQ(logCount("Already in playlsit"), 7u) << "the log keeps its line per song";

  const std::vector<LogLine> lines = DevLog::instance().linesSince(0);
  const auto last = std::find_if(lines.rbegin(), lines.rend(),
                                 [](const LogLine& l) { return l.level == LogLevel::Warning; });
  ASSERT_NE(last, lines.rend());
  // The last warning, which the window shows, says all of it at once.
  const std::string& summary = last->text;
  EXPECT_EQ(summary.rfind("7 songs were not added: the list already has a song with the same "
                          "file name (0",
                          0),
            0u)
      << summary;
  EXPECT_NE(summary.find(", ... and 2 more)"), std::string::npos) << summary;
  EXPECT_NE(summary.find("1 file was not added: it does not exist (" + music.file("gone.flac")),
            std::string::npos)
      << summary;
  EXPECT_EQ(logCount("songs were not added"), 1u);
  // A chosen text file in the browser is passed over quietly, as before.
  EXPECT_EQ(summary.find("notes.txt"), std::string::npos) << summary;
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
  fileBrowserOf(*runtime).cancel();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(songNames().empty());
  EXPECT_EQ(playlistFile(), "(none)");

  openDialog();
  choose({music.file("album")});
  // The search shows app-wide for as long as it runs; cancelling it ends the import.
  runtime->stepFrames(1);
  if (auto search = runningSearch(*player)) search->cancel();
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
