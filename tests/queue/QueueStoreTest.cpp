// The queue kept between runs: real MP3 files decoded into the queue, and read back at the
// next start in the same order, with the clip it was on cued.
#include <gtest/gtest.h>

#include <filesystem>

#include "QueueScreen.h"
#include "platform/core/Log.h"
#include "platform/storage/FileSystem.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone::test {
namespace {

// Each test gets a fresh data folder from DataDirScope, and the queue file sits in a "kept"
// subfolder of it that the fixture itself does not create.
class QueueStoreTest : public ::testing::Test {
 protected:
  std::string mp3(const std::string& name, double hz) {
    const std::string path = data.path() + "/" + name + ".mp3";
    EXPECT_TRUE(writeToneMp3(path, hz, 0.5, 44100, 2));
    return path;
  }
  std::vector<std::string> names(const MusicManager& q) {
    std::vector<std::string> out;
    for (const ClipRef& clip : q.musics) out.push_back(clip->name());
    return out;
  }
  DataDirScope data;
  // Built from data.path(), so it must stay declared after data: members are initialised in
  // declaration order.
  std::string store = data.path() + "/kept/queue.json";
};

TEST_F(QueueStoreTest, FilesJoinInTheOrderAskedAndTheQueueComesBackAtTheNextStart) {
  const std::string one = mp3("one", 440.0), two = mp3("two", 660.0), three = mp3("three", 880.0);
  {
    QueueScreen s({}, store);
    s.frames(1);
    // The missing file sits between good ones, so the checks below also show that a failed load
    // leaves no gap: two and three close up to indices 1 and 2.
    for (const std::string& path : {one, std::string("/no/such/file.mp3"), two, three})
      s.queue().QueueFile(path);
    ASSERT_TRUE(s.waitForFiles());
    EXPECT_EQ(names(s.queue()), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(s.queue().musicPathList, (std::vector<std::string>{one, two, three}));
    // Index 2 rather than 0, so that a restored index cannot be mistaken for a default one.
    s.queue().PlayIndex(2);
    s.frames(1);
  }
  QueueScreen s({}, store);
  s.frames(1);
  ASSERT_TRUE(s.waitForFiles());
  s.frames(1);
  EXPECT_EQ(s.queue().musicPathList, (std::vector<std::string>{one, two, three}));
  EXPECT_EQ(s.queue().musicIndex, 2);
  EXPECT_EQ(s.source().clip(), s.queue().musics.at(2));
  EXPECT_TRUE(s.queue().pause) << "the kept queue comes back paused";
  EXPECT_EQ(s.screen().items().size(), 3u);
}

TEST_F(QueueStoreTest, ADamagedKeptQueueStartsEmptyWithAWarning) {
  fs::createFolder(data.path() + "/kept");
  // The JSON breaks off inside the array, with neither bracket closed, so no parser can accept it.
  fs::writeTextAtomically(store, "{\"clips\": [1, 2");
  DevLog::instance().clear();
  QueueScreen s({}, store);
  s.frames(1);
  EXPECT_TRUE(s.queue().musics.empty());
  EXPECT_TRUE(DevLog::instance().contains("could not be read"));
}

}  // namespace
}  // namespace orbitone::test
