// The file chooser runs a real helper program; stand-in choosers are small shell scripts that
// answer the way zenity does, so the spawning, non-blocking reading and reaping are the real ones.
#include "platform/dialogs/FileChooser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/TempDir.h"

namespace orbitone {
namespace {

// Polls as the frame loop does, one "frame" per millisecond, until the chooser has answered.
FileChooser::State answer(FileChooser& chooser) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (chooser.poll() == FileChooser::State::Open && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return chooser.state();
}

bool onPath(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(FileChooserTest, AnswersOfTheChooser) {
  using State = FileChooser::State;
  struct Case {
    const char* name;
    std::string script;
    State state;
    std::vector<std::string> paths;
    std::string failureHas;
  };
  const std::vector<Case> cases = {
      {"one path per line, spaces and bars kept",
       "printf '/music/a b.mp3\\n/music/c|d.mp3\\n'",
       State::Chosen,
       {"/music/a b.mp3", "/music/c|d.mp3"},
       ""},
      {"CRLF and blank lines dropped, last line without a break",
       "printf '/x.mp3\\r\\n\\n/y.mp3'",
       State::Chosen,
       {"/x.mp3", "/y.mp3"},
       ""},
      {"toolkit chatter on stderr does not spoil a choice",
       "echo 'Gtk-Message: mapped without a transient parent' >&2; echo /z.mp3",
       State::Chosen,
       {"/z.mp3"},
       ""},
      {"cancel", "exit 1", State::Cancelled, {}, ""},
      {"cancel with chatter", "echo 'Gtk-Message: whatever' >&2; exit 1", State::Cancelled, {}, ""},
      {"no display",
       "echo '(zenity:1): Gtk-WARNING **: cannot open display: ' >&2; exit 1",
       State::Failed,
       {},
       "cannot open display"},
      {"other exit codes", "echo 'broken' >&2; exit 5", State::Failed, {}, "exit 5): broken"},
      {"killed", "kill -9 $$", State::Failed, {}, "signal 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileChooser chooser({"sh", "-c", c.script});
    ASSERT_TRUE(chooser.open());
    EXPECT_EQ(answer(chooser), c.state);
    EXPECT_EQ(chooser.paths(), c.paths);
    EXPECT_NE(chooser.failure().find(c.failureHas), std::string::npos) << chooser.failure();
  }
}

TEST(FileChooserTest, AMissingChooserFailsAtOnceAndCanBeOpenedAgain) {
  FileChooser chooser({"orbitone-no-such-chooser"});
  EXPECT_FALSE(chooser.open());
  EXPECT_EQ(chooser.state(), FileChooser::State::Failed);
  EXPECT_NE(chooser.failure().find("orbitone-no-such-chooser"), std::string::npos);
  EXPECT_FALSE(chooser.open());  // still reported, not stuck "open"
  EXPECT_FALSE(chooser.isOpen());
}

TEST(FileChooserTest, ArgumentsReachTheChooserVerbatimWithNoShellBetween) {
  test::TempDir dir{"chooser"};
  const std::string marker = dir.file("touched");
  const std::string hostile = "$(touch " + marker + "); `touch " + marker + "` ; touch " + marker;
  FileChooser chooser({"printf", "%s\\n", hostile});
  ASSERT_TRUE(chooser.open());
  ASSERT_EQ(answer(chooser), FileChooser::State::Chosen);
  EXPECT_EQ(chooser.paths(), std::vector<std::string>{hostile});
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(FileChooserTest, OutputLargerThanAPipeIsReadWhileTheChooserRuns) {
  // 20000 lines (about 300 KB) fill the pipe many times over: the chooser only finishes because
  // each poll empties it.
  FileChooser chooser(
      {"sh", "-c", "i=0; while [ $i -lt 20000 ]; do echo /m/$i.mp3; i=$((i+1)); done"});
  ASSERT_TRUE(chooser.open());
  // A frame loop that falls behind (a slow frame, a loaded machine) leaves the pipe full for a
  // while: the helper must wait for room, not lose what it writes meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(answer(chooser), FileChooser::State::Chosen);
  ASSERT_EQ(chooser.paths().size(), 20000u);
  EXPECT_EQ(chooser.paths().back(), "/m/19999.mp3");
}

TEST(FileChooserTest, OpenWhileOpenIsRefusedAndDestroyingAnOpenChooserEndsIt) {
  // A chooser the user never answers: if the owner's end did not stop it, the destructor's
  // wait would hang this test.
  auto chooser = std::make_unique<FileChooser>(std::vector<std::string>{"sleep", "600"});
  ASSERT_TRUE(chooser->open());
  EXPECT_EQ(chooser->poll(), FileChooser::State::Open);
  EXPECT_FALSE(chooser->open());
  chooser.reset();
  // One that ignores the polite request is ended all the same.
  chooser = std::make_unique<FileChooser>(
      std::vector<std::string>{"sh", "-c", "trap '' TERM; while :; do :; done"});
  ASSERT_TRUE(chooser->open());
  chooser.reset();
}

TEST(FileChooserTest, RealZenityWithoutADisplayIsAFailureNotACancel) {
  if (!onPath("zenity")) GTEST_SKIP() << "zenity is not installed";
  std::vector<std::string> command = FileChooser::zenityCommand("Add music");
  command.insert(command.begin(), {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"});
  FileChooser chooser(command);
  ASSERT_TRUE(chooser.open());
  EXPECT_EQ(answer(chooser), FileChooser::State::Failed);
  EXPECT_NE(chooser.failure().find("cannot open display"), std::string::npos) << chooser.failure();
}

}  // namespace
}  // namespace orbitone
