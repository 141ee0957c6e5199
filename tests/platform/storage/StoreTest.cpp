/*
 * Runs the storage layer against real files: settings written by one store and read back by
 * another, folder paths under an overridden data root, and file helpers for appending, listing and
 * moving. Most tests work in a temporary folder of their own. What counts is what is on disk, so
 * results are checked through a second store or by reading the file again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/KeyValueStore.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

TEST(KeyValueStore, RoundTripThroughTheFileAndLeavesNoTemporaryBehind) {
  test::TempDir dir("store");
  std::string file = dir.file("store.json");
  {
    // The inner block destroys this store before the next one opens the path, so the later checks
    // can only see what reached the file.
    KeyValueStore store(file);
    EXPECT_FALSE(store.has("Azff"));
    EXPECT_EQ(store.get("Azff", 7), 7);
    store.set("Azff", 1);
    store.set("savemfetut", 3);
    store.remove("savemfetut");
  }
  KeyValueStore again(file);
  EXPECT_TRUE(again.has("Azff"));
  EXPECT_EQ(again.get("Azff"), 1);
  EXPECT_FALSE(again.has("savemfetut"));
  EXPECT_EQ(fs::listFiles(dir.path()).size(), 1u);  // the rename consumed the temporary file
}

TEST(KeyValueStore, DamagedFileStartsEmptyInsteadOfFailing) {
  test::TempDir dir("store");
  std::string file = dir.file("store.json");
  fs::appendText(file, "{not json");
  KeyValueStore store(file);
  EXPECT_FALSE(store.has("Azff"));
  store.set("Azff", 2);
  // The first store is still alive here, so its value must be in the file before its destructor
  // runs.
  EXPECT_EQ(KeyValueStore(file).get("Azff"), 2);
}

TEST(DataFolders, OverrideAndJoin) {
  test::DataDirScope scope;
  EXPECT_EQ(DataFolders::persistent(), scope.path());
  EXPECT_EQ(DataFolders::installation(), scope.path() + "/install");
  EXPECT_EQ(DataFolders::join("/a", "PlayLists/"), "/a/PlayLists/");
  EXPECT_EQ(DataFolders::join("/a/", "b"), "/a/b");
}

TEST(FileSystem, ConcurrentAppendsNeverInterleaveWithinOneText) {
  test::TempDir dir("append");
  std::string file = dir.file("x.txt");
  std::string a(4000, 'a'), b(4000, 'b');
  auto writer = [&](const std::string& block) {
    for (int i = 0; i < 50; ++i) fs::appendText(file, block + "\n");
  };
  std::thread t1(writer, a), t2(writer, b);
  t1.join();
  t2.join();
  std::string text = fs::readText(file);
  // Two writers times 50 blocks of 4000 letters plus a newline: 400200 bytes, so no append was
  // lost.
  ASSERT_EQ(text.size(), 100u * 4001u);
  for (std::size_t i = 0; i < text.size(); i += 4001) {
    char c = text[i];
    // Each step of 4001 lands on a line's first letter, and the first different character must be
    // the newline 4000 further on.
    EXPECT_EQ(text.find_first_not_of(c, i), i + 4000) << "line at " << i << " is mixed";
  }
}

TEST(FileSystem, FileNameAndListing) {
  EXPECT_EQ(fs::fileName("/music/a/Song.mp3"), "Song.mp3");
  EXPECT_EQ(fs::fileName("plain.mp3"), "plain.mp3");
  EXPECT_EQ(fs::extension("/x/y.tar.MP3"), ".MP3");
  test::TempDir dir("list");
  fs::createFolder(dir.file("sub/deeper"));
  fs::appendText(dir.file("one.txt"), "1");
  fs::appendText(dir.file("sub/deeper/two.txt"), "2");
  // The plain listing skips the folder "sub"; the recursive one counts the two files but not the
  // folders holding them.
  EXPECT_EQ(fs::listFiles(dir.path()).size(), 1u);
  EXPECT_EQ(fs::listFilesRecursive(dir.path()).size(), 2u);
  fs::move(dir.file("one.txt"), dir.file("sub/one.txt"));
  EXPECT_TRUE(fs::exists(dir.file("sub/one.txt")));
  EXPECT_TRUE(fs::remove(dir.file("sub/one.txt")));
  EXPECT_FALSE(fs::exists(dir.file("sub/one.txt")));
}

}  // namespace
}  // namespace orbitone
