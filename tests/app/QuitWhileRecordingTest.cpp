// Quitting normally while a recording runs keeps the recording: the end of control input is
// one of the ways a user's run ends (the back key and the window's exit take the same path).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ChildApp.h"
#include "support/MediaProbe.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

std::vector<std::string> filesEndingWith(const std::string& folder, const std::string& end) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string path = entry.path().string();
    if (entry.is_regular_file() && path.size() > end.size() &&
        path.compare(path.size() - end.size(), end.size(), end) == 0)
      out.push_back(path);
  }
  return out;
}

TEST(QuitWhileRecording, EndOfControlInputFinishesTheRecordingIntoItsFile) {
  struct Case {
    const char* start;
    const char* extension;
  };
  for (const Case& c : {Case{"StartAudioRecord", ".m4a"}, Case{"StartVideoRecord", ".mp4"}}) {
    SCOPED_TRACE(c.start);
    test::TempDir dir{"quit-recording"};
    {
      test::ChildApp app{{"--headless", "--control", "-", "--data-dir", dir.file("data")},
                         dir.file("stderr.txt")};
      ASSERT_EQ(app.request({{"cmd", "call"}, {"target", "Script"}, {"op", c.start}})["ok"], true);
      ASSERT_EQ(app.request({{"cmd", "step"}, {"frames", 90}})["ok"], true);
      app.closeInput();
      EXPECT_EQ(app.wait(), 0);
    }
    const auto files = filesEndingWith(dir.path(), c.extension);
    ASSERT_EQ(files.size(), 1u);
    const test::ProbedFile probed = test::probeMedia(files[0]);
    ASSERT_TRUE(probed.opened) << files[0];
    const test::ProbedTrack* sound = probed.find("aac");
    ASSERT_NE(sound, nullptr);
    EXPECT_GT(sound->durationSeconds, 1.0);
  }
}

}  // namespace
}  // namespace orbitone
