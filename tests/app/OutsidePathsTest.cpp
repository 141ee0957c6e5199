// Paths that come from outside the app (the command line, its working folder) in states a
// well-behaved caller never makes: every one is refused with a line that names the cause, and
// the process ends with an error code instead of an abort.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

namespace stdfs = std::filesystem;

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Ran {
  int exitCode = -1;
  std::string err;
};

// Runs the app in a working folder that is removed just before it starts, as happens when a
// terminal sits in a folder another program deleted.
Ran runInRemovedFolder(const test::TempDir& dir, const std::vector<std::string>& args) {
  const std::string gone = dir.file("gone");
  stdfs::create_directories(gone);
  std::string command = "cd " + quoted(gone) + " && rmdir " + quoted(gone) + " && exec env -u " +
                        "DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS " +
                        quoted(ORBITONE_APP_EXE);
  for (const std::string& arg : args) command += " " + quoted(arg);
  command += " </dev/null >/dev/null 2>" + quoted(dir.file("err.txt"));
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir.file("err.txt"))};
}

TEST(OutsidePaths, ARemovedWorkingFolderIsSaidForEveryRelativePath) {
  test::TempDir dir{"gone-cwd"};
  const std::string song = dir.file("song.mp3");
  ASSERT_TRUE(test::writeToneMp3(song, 440.0, 1.0));
  const std::string data = dir.file("data");
  const std::string out = dir.file("out.m4a");
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  const std::vector<Case> cases = {
      {{"render", "rel.mp3", "-o", out, "--audio-only", "--data-dir", data},
       "cannot read rel.mp3: the working folder no longer exists"},
      {{"render", song, "-o", "rel.m4a", "--audio-only", "--data-dir", data},
       "cannot write rel.m4a: the working folder no longer exists"},
      {{"render", song, "-o", out, "--audio-only", "--data-dir", "reldata"},
       "cannot use reldata as the data folder: the working folder no longer exists"},
      {{"--data-dir", data, "rel.mp3"}, "cannot open rel.mp3: the working folder no longer exists"},
      {{"--data-dir", data, "--add", "rel.mp3"},
       "cannot open rel.mp3: the working folder no longer exists"},
      {{"--headless", "--data-dir", "reldata", "--control", "-"},
       "cannot use reldata as the data folder: the working folder no longer exists"},
  };
  for (const Case& c : cases) {
    const Ran ran = runInRemovedFolder(dir, c.args);
    EXPECT_EQ(ran.exitCode, 1) << c.args[1] << ": " << ran.err;
    EXPECT_NE(ran.err.find(c.said), std::string::npos) << ran.err;
    EXPECT_EQ(ran.err.find("terminate"), std::string::npos) << ran.err;
  }
  EXPECT_FALSE(stdfs::exists(out));
}

}  // namespace
}  // namespace orbitone
