// The search of chosen paths on real folder trees: what counts as a song, the file system's
// order, link loops, unreadable folders and cancelling.
#include "import/FolderScan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "import/AudioFileNames.h"
#include "platform/storage/FileSystem.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

namespace stdfs = std::filesystem;

// Each test builds its tree in a temporary folder of its own.
class FolderScanTest : public ::testing::Test {
 protected:
  // Creates the parent folders as needed. The content is a single letter, so whatever is listed as
  // a song can only have been judged by its name.
  std::string file(const std::string& relative) {
    const std::string path = dir.file(relative);
    stdfs::create_directories(stdfs::path(path).parent_path());
    std::ofstream(path) << "x";
    return path;
  }
  test::TempDir dir{"scan"};
};

// Only the last extension of the last path component counts: "song.mp3.txt" and "/music.mp3/cover"
// are no songs. Something must also stand before the dot, so ".mp3" alone fails.
TEST(AudioFileNamesTest, EveryPlayableKindInAnyCase) {
  struct Case {
    const char* path;
    bool audio;
  };
  for (const Case& c : std::vector<Case>{{"a.mp3", true},
                                         {"/x/B.MP3", true},
                                         {"t.flac", true},
                                         {"t.Opus", true},
                                         {"t.ogg", true},
                                         {"t.m4a", true},
                                         {"t.aac", true},
                                         {"t.wav", true},
                                         {"t.aif", true},
                                         {"t.aiff", true},
                                         {"notes.txt", false},
                                         {"song.mp3.txt", false},
                                         {"/music.mp3/cover", false},
                                         {"mp3", false},
                                         {".mp3", false}})
    EXPECT_EQ(isAudioFileName(c.path), c.audio) << c.path;
}

// Six songs are found: the single file and five in the tree. Six files are seen as well, but these
// are the tree's five songs and its notes.txt, since chosen files are not counted there. The three
// folders are tree, sub and deeper.
TEST_F(FolderScanTest, ChosenFilesThenFoldersInFileSystemOrder) {
  const std::string single = file("single.flac");
  file("tree/a.mp3");
  file("tree/SONG.MP3");
  file("tree/take.wav");
  file("tree/notes.txt");
  file("tree/sub/deeper/b.opus");
  file("tree/sub/c.m4a");
  const std::string notes = file("readme.txt");

  ScanProgress progress;
  const ScanResult r =
      scanChosenPaths({single, notes, dir.file("tree"), dir.file("gone.mp3")}, {}, &progress);
  // The chosen file first, then the folder's songs in the order the file system lists them.
  std::vector<std::string> expected = {single};
  // The file system promises no particular order, so the expected list is built from the same kind
  // of listing instead of being written out.
  for (const std::string& path : fs::listFilesRecursive(dir.file("tree")))
    if (isAudioFileName(path)) expected.push_back(path);
  EXPECT_EQ(expected.size(), 6u);
  EXPECT_EQ(r.songs, expected);
  EXPECT_EQ(r.skipped, std::vector<std::string>{notes});
  EXPECT_EQ(r.missing, std::vector<std::string>{dir.file("gone.mp3")});
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(progress.found.load(), 6u);
  EXPECT_EQ(progress.files.load(), 6u);  // files seen inside folders
  EXPECT_EQ(progress.folders.load(), 3u);

  // Only the entries directly in a chosen folder when asked so.
  ScanRules flat;
  // Leaves a.mp3, SONG.MP3 and take.wav; the two songs under sub are not reached.
  flat.recursive = false;
  EXPECT_EQ(scanChosenPaths({dir.file("tree")}, flat).songs.size(), 3u);
  // A chosen file of any kind when asked so.
  flat.anyChosenFile = true;
  EXPECT_EQ(scanChosenPaths({notes}, flat).songs, std::vector<std::string>{notes});
}

// Links inside the chosen tree are followed once; a link out of it (to "/", say, which would
// take in the whole file system) is left alone and said so.
TEST_F(FolderScanTest, LinkLoopsEndLinkedFoldersAreListedOnceAndLinksOutAreNotFollowed) {
  file("tree/a.mp3");
  file("tree/albums/album/b.mp3");
  file("elsewhere/c.mp3");
  stdfs::create_directory_symlink(dir.path() + "/tree", dir.file("tree/loop"));
  stdfs::create_directory_symlink(dir.file("tree/albums/album"), dir.file("tree/album"));
  stdfs::create_directory_symlink(dir.file("tree/albums/album"), dir.file("tree/again"));
  stdfs::create_directory_symlink(dir.file("elsewhere"), dir.file("tree/out"));
  stdfs::create_directory_symlink("/", dir.file("tree/root"));
  stdfs::create_symlink(dir.file("nowhere"), dir.file("tree/dangling.mp3"));
  const ScanResult r = scanChosenPaths({dir.file("tree")}, {});
  std::vector<std::string> names;
  for (const std::string& s : r.songs) names.push_back(stdfs::path(s).filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.mp3", "b.mp3"}));
  std::vector<std::string> warnings = r.warnings;
  std::sort(warnings.begin(), warnings.end());
  const std::string real = stdfs::canonical(dir.file("tree")).string();
  EXPECT_EQ(warnings,
            (std::vector<std::string>{
                "Not following the link " + dir.file("tree/out") + ": it leads out of " + real,
                "Not following the link " + dir.file("tree/root") + ": it leads out of " + real}));
  // Choosing the same folder twice in one dialog lists it once.
  EXPECT_EQ(scanChosenPaths({dir.file("tree"), dir.file("tree")}, {}).songs.size(), 2u);
  // A folder chosen through a link of its own is still the tree the links are measured by.
  stdfs::create_directory_symlink(dir.file("tree"), dir.file("chosen"));
  EXPECT_EQ(scanChosenPaths({dir.file("chosen")}, {}).songs.size(), 2u);
}

// A chosen path that cannot be a song says why in plain words, and nothing is opened: a named
// pipe would block the first read of it for as long as nothing writes to it.
TEST_F(FolderScanTest, ChosenPathsThatCannotBeSongsAreRefusedWithTheirReason) {
  const std::string pipe = dir.file("stream.mp3");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string empty = dir.file("empty.mp3");
  std::ofstream{empty};
  const std::string emptyNotes = dir.file("empty.txt");
  std::ofstream{emptyNotes};
  const std::string tooLong = dir.file(std::string(300, 'x') + ".mp3");
  stdfs::create_symlink(dir.file("loop-b"), dir.file("loop-a"));
  stdfs::create_symlink(dir.file("loop-a"), dir.file("loop-b"));
  const std::string loop = dir.file("loop-a") + "/song.mp3";
  const ScanResult r = scanChosenPaths({pipe, empty, emptyNotes, tooLong, loop}, {});
  EXPECT_TRUE(r.songs.empty());
  EXPECT_EQ(r.skipped, std::vector<std::string>{emptyNotes}) << "not a song, whatever its size";
  ASSERT_EQ(r.refused.size(), 4u);
  // In the decoder's words, so a refusal reads the same wherever the path came from.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {pipe, "stream.mp3 is not a file (a pipe, device or socket)"},
      {empty, "empty.mp3 is empty"},
      {tooLong, "x.mp3 cannot be opened: file name too long"},
      {loop, "x.mp3 cannot be opened: too many levels of symbolic links"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(r.refused[i].path, expected[i].first);
    const std::string name = stdfs::path(expected[i].first).filename().string();
    EXPECT_EQ(r.refused[i].text(i < 2 ? name : "x.mp3"), expected[i].second);
  }
  EXPECT_TRUE(r.missing.empty());
  // /dev/null is a device: refused the same way, even when any chosen file would do.
  ScanRules any;
  any.anyChosenFile = true;
  const ScanResult device = scanChosenPaths({"/dev/null"}, any);
  ASSERT_EQ(device.refused.size(), 1u);
  EXPECT_EQ(device.refused[0].problem, SongProblem::NotAFile);
}

TEST_F(FolderScanTest, AnUnreadableFolderIsPassedOverWithAWarning) {
  if (geteuid() == 0) GTEST_SKIP() << "every folder is readable for root";
  file("tree/a.mp3");
  file("tree/locked/b.mp3");
  chmod(dir.file("tree/locked").c_str(), 0);
  const ScanResult r = scanChosenPaths({dir.file("tree")}, {});
  // Restored before the checks, since a failing ASSERT leaves the test at once and the folder
  // would stay locked.
  chmod(dir.file("tree/locked").c_str(), 0755);
  EXPECT_EQ(r.songs, std::vector<std::string>{dir.file("tree/a.mp3")});
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0], "Cannot read folder " + dir.file("tree/locked") + ": Permission denied");
}

// The flag is already set when the search starts, so the outcome does not depend on timing. The
// null argument shows that progress is optional.
TEST_F(FolderScanTest, ACancelledSearchStops) {
  file("tree/a/x.mp3");
  file("tree/b/y.mp3");
  std::atomic<bool> cancel{true};
  const ScanResult r = scanChosenPaths({dir.file("tree")}, {}, nullptr, &cancel);
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(r.songs.empty());
}

}  // namespace
}  // namespace orbitone
