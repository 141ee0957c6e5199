/*
 * Checks which paths count as music, first by name alone and then on real folder trees built in a
 * temporary directory. Each tree mixes files that must be found with ones that must not, and the
 * collected list is compared whole, so an extra, missing or misplaced path fails the test.
 */
#include "platform/dialogs/Mp3Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace orbitone {
namespace {

namespace stdfs = std::filesystem;

// The parents are made first because ofstream does not create folders. The unnamed stream closes
// at the end of the statement, so the file is complete on return.
void touch(const std::string& path) {
  stdfs::create_directories(stdfs::path(path).parent_path());
  std::ofstream(path) << "x";
}

TEST(Mp3FilesTest, ExtensionInAnyCaseAndNothingElse) {
  struct Case {
    const char* path;
    bool mp3;
  };
  // ".mp3" counts although std::filesystem sees a hidden file without an extension there; "mp3"
  // fails for want of the dot.
  for (const Case& c : std::vector<Case>{{"a.mp3", true},
                                         {"/x/B.MP3", true},
                                         {"c.Mp3", true},
                                         {".mp3", true},
                                         {"mp3", false},
                                         {"a.mp3.txt", false},
                                         {"a.mp4", false},
                                         {"a_mp3", false},
                                         {"", false}}) {
    EXPECT_EQ(hasMp3Extension(c.path), c.mp3) << c.path;
  }
}

TEST(Mp3FilesTest, AFolderGivesEveryMp3BelowItSortedAndNothingElse) {
  test::TempDir dir{"mp3s"};
  const std::string root = dir.file("music");
  touch(root + "/b.mp3");
  touch(root + "/a.MP3");
  touch(root + "/sub/deeper/c.Mp3");
  touch(root + "/sub/song.wav");
  touch(root + "/notes.txt");
  stdfs::create_directories(root + "/folder.mp3");  // a folder named like a song is no song
  // The link leads back to its own ancestor. Following it even once would list a.MP3 again as
  // sub/loop/a.MP3 and break the exact comparison below.
  stdfs::create_directory_symlink(root, root + "/sub/loop");  // must not be walked forever

  EXPECT_EQ(collectMp3Files(root), (std::vector<std::string>{root + "/a.MP3", root + "/b.mp3",
                                                             root + "/sub/deeper/c.Mp3"}));
}

TEST(Mp3FilesTest, SingleFilesAndPathsThatAreNoMusic) {
  test::TempDir dir{"mp3s"};
  touch(dir.file("one.mp3"));
  touch(dir.file("notes.txt"));
  stdfs::create_directories(dir.file("empty"));
  EXPECT_EQ(collectMp3Files(dir.file("one.mp3")), std::vector<std::string>{dir.file("one.mp3")});
  EXPECT_TRUE(collectMp3Files(dir.file("notes.txt")).empty());
  EXPECT_TRUE(collectMp3Files(dir.file("empty")).empty());
  // The right extension is not enough: the file must exist too.
  EXPECT_TRUE(collectMp3Files(dir.file("missing.mp3")).empty());
}

TEST(Mp3FilesTest, AnUnreadableSubfolderIsPassedOver) {
  // Permission bits do not hold root back, so the locked folder would be read.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  test::TempDir dir{"mp3s"};
  touch(dir.file("m/ok.mp3"));
  touch(dir.file("m/locked/hidden.mp3"));
  stdfs::permissions(dir.file("m/locked"), stdfs::perms::none);
  EXPECT_EQ(collectMp3Files(dir.file("m")), std::vector<std::string>{dir.file("m/ok.mp3")});
  // Rights are given back so that the folder can be listed and emptied again.
  stdfs::permissions(dir.file("m/locked"), stdfs::perms::owner_all);
}

}  // namespace
}  // namespace orbitone
