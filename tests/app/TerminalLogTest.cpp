// What a run prints on the terminal: warnings, errors and what was asked for, while the app's
// own chatter stays in the developer log unless --verbose or ORBITONE_LOG asks for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/ChildApp.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

class TerminalLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("ORBITONE_LOG");
    unsetenv("ORBITONE_DEBUG_LOG");
    ASSERT_TRUE(test::writeToneMp3(song, 440.0, 0.5));
    // A tab change logs an info line; the same song twice logs a warning; the log request
    // reads the developer log back.
    std::ofstream(requests)
        << R"({"cmd":"call","target":"TabControlNew","op":"ChangeTab","args":["spectrum"]})"
        << "\n"
        << R"({"cmd":"call","target":"Script","op":"AddSong","args":[")" << song << R"("]})"
        << "\n"
        << R"({"cmd":"call","target":"Script","op":"AddSong","args":[")" << song << R"("]})"
        << "\n"
        << R"({"cmd":"log"})"
        << "\n";
  }
  void TearDown() override { unsetenv("ORBITONE_LOG"); }

  test::RunResult run(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--headless", "--control", requests, "--data-dir",
                                  dir.file("data")};
    args.insert(args.end(), extra.begin(), extra.end());
    return test::runApp(args, dir.path());
  }

  test::TempDir dir{"terminal-log"};
  std::string song = dir.file("tone.mp3");
  std::string requests = dir.file("requests.jsonl");
};

TEST_F(TerminalLogTest, InfoLinesStayInTheDeveloperLogUnlessAskedFor) {
  const auto quiet = run();
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.err.find("spectrum was clicked"), std::string::npos) << quiet.err;
  EXPECT_EQ(quiet.err.find("[info]"), std::string::npos) << quiet.err;
  EXPECT_NE(quiet.err.find("[warning] tone.mp3Already in playlsit"), std::string::npos)
      << quiet.err;
  // The developer log keeps the line as it was written.
  EXPECT_NE(quiet.out.find(R"({"level":"info","text":"spectrum was clicked"})"), std::string::npos)
      << quiet.out;

  struct Case {
    const char* how;
    std::vector<std::string> args;
    const char* env;
  };
  for (const Case& c :
       {Case{"--verbose", {"--verbose"}, nullptr}, Case{"-v", {"-v"}, nullptr},
        Case{"ORBITONE_LOG=debug", {}, "debug"}, Case{"ORBITONE_LOG=info", {}, "info"}}) {
    SCOPED_TRACE(c.how);
    if (c.env) setenv("ORBITONE_LOG", c.env, 1);
    const auto loud = run(c.args);
    unsetenv("ORBITONE_LOG");
    ASSERT_EQ(loud.exitCode, 0) << loud.err;
    EXPECT_NE(loud.err.find("[info] spectrum was clicked"), std::string::npos) << loud.err;
    EXPECT_NE(loud.err.find("[warning] tone.mp3Already in playlsit"), std::string::npos);
  }

  setenv("ORBITONE_LOG", "error", 1);
  const auto errorsOnly = run();
  EXPECT_EQ(errorsOnly.err.find("Already in playlsit"), std::string::npos) << errorsOnly.err;
}

}  // namespace
}  // namespace orbitone
