// The data folder's lock between runs, and the leftovers of saves cut short by a kill.
#include "platform/storage/DataFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "support/TempDir.h"

namespace orbitone {
namespace {

namespace stdfs = std::filesystem;
using namespace std::chrono_literals;

TEST(DataFolderLock, OneHolderAtATimeAndAKilledHolderLetsGo) {
  test::TempDir dir{"lock"};
  DataFolderLock::Outcome outcome = DataFolderLock::Outcome::Failed;
  auto first = DataFolderLock::take(dir.path(), 0ms, &outcome);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(outcome, DataFolderLock::Outcome::Taken);
  // Every take opens the file anew, so a second take within one process is refused as a second
  // process's would be.
  EXPECT_EQ(DataFolderLock::take(dir.path(), 100ms, &outcome), nullptr);
  EXPECT_EQ(outcome, DataFolderLock::Outcome::HeldByAnother);
  first.reset();
  EXPECT_NE(DataFolderLock::take(dir.path(), 0ms, &outcome), nullptr);

  // A holder killed outright never leaves the folder locked.
  const pid_t child = ::fork();
  if (child == 0) {
    DataFolderLock::Outcome childOutcome;
    auto held = DataFolderLock::take(dir.path(), 0ms, &childOutcome);
    ::pause();
    ::_exit(0);
  }
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (DataFolderLock::take(dir.path(), 0ms, &outcome) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);  // until the child holds it
  EXPECT_EQ(outcome, DataFolderLock::Outcome::HeldByAnother);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_NE(DataFolderLock::take(dir.path(), 1s, &outcome), nullptr);

  std::string why;
  EXPECT_EQ(DataFolderLock::take(dir.file("no/such/folder"), 0ms, &outcome, &why), nullptr);
  EXPECT_EQ(outcome, DataFolderLock::Outcome::Failed);
  EXPECT_NE(why.find("No such file"), std::string::npos) << why;
}

TEST(DataFolderLock, OnlyTheTemporaryFilesOfCutShortSavesAreRemoved) {
  test::TempDir dir{"leftovers"};
  stdfs::create_directories(dir.file("PlayLists"));
  for (const char* name : {"store.json.tmp4242", "PlayLists/Music_playlist.playlist.tmp17",
                           "store.json", "PlayLists/Music_playlist.playlist", "notes.tmp",
                           "song.tmp3x", ".tmp123", "PlayLists/deeper.tmp1/keep"}) {
    stdfs::create_directories(stdfs::path(dir.file(name)).parent_path());
    std::ofstream(dir.file(name)) << "x";
  }
  EXPECT_EQ(removeAbandonedSaves(dir.path()), 2);
  EXPECT_FALSE(stdfs::exists(dir.file("store.json.tmp4242")));
  EXPECT_FALSE(stdfs::exists(dir.file("PlayLists/Music_playlist.playlist.tmp17")));
  for (const char* kept : {"store.json", "PlayLists/Music_playlist.playlist", "notes.tmp",
                           "song.tmp3x", ".tmp123", "PlayLists/deeper.tmp1/keep"})
    EXPECT_TRUE(stdfs::exists(dir.file(kept))) << kept;
}

}  // namespace
}  // namespace orbitone
