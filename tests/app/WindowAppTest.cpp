// The window mode of the real executable under a virtual X server of its own: music added as a
// drop is, the first song plays on a real-time sound device (SDL's dummy driver), the run ends
// by itself and leaves its playlist behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/process/ChildProcess.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

namespace stdfs = std::filesystem;

// Starts the command on an X server of its own, whose display number cannot race another run's.
constexpr const char* kWithXServer = ORBITONE_SOURCE_DIR "/tests/support/with_x_server.sh";

bool onPath(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs the command to its end (two minutes at most, then it is stopped).
ChildProcess::Status runToEnd(ChildProcess& child, const std::vector<std::string>& argv) {
  EXPECT_TRUE(child.start(argv)) << child.error();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (child.poll() == ChildProcess::Status::Running) {
    if (std::chrono::steady_clock::now() > giveUp) child.terminate();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return child.status();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WindowAppTest, DroppedMusicIsListedSavedOnceAndTheFirstSongPlaysUntilTheWindowCloses) {
  if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  test::TempDir dir{"window"};
  const std::string tone = dir.file("tone.mp3");
  // Long enough that a machine slowed down by other work never sees it end within the run.
  ASSERT_TRUE(test::writeToneMp3(tone, 440.0, 90.0, 22050, 1, 0.5, 64000));
  const std::string folder = dir.file("music");
  stdfs::create_directories(folder + "/sub");
  stdfs::copy_file(tone, folder + "/sub/Second.MP3");
  std::ofstream(folder + "/notes.txt") << "not music";
  const std::string notes = folder + "/notes.txt";
  // A name no file system here takes: refused in words, never an abort.
  const std::string tooLong = dir.file(std::string(300, 'x') + ".mp3");

  // The child alone gets a real-time sound device with no sound card (SDL's dummy driver)
  // and, in a sanitized build, no leak check: the X11, GL and D-Bus libraries under the window
  // keep allocations to process end that the checker cannot even name (unloaded driver
  // modules). Memory errors stay fatal.
  ChildProcess app;
  // 240 frames are at least four seconds at the window's pace, loading included.
  const ChildProcess::Status status = runToEnd(app, {"env",
                                                     "-u",
                                                     "DBUS_SESSION_BUS_ADDRESS",
                                                     "-u",
                                                     "XDG_RUNTIME_DIR",
                                                     "SDL_AUDIODRIVER=dummy",
                                                     "ASAN_OPTIONS=detect_leaks=0",
                                                     "ORBITONE_LOG=info",
                                                     kWithXServer,
                                                     "1280x800x24",
                                                     ORBITONE_APP_EXE,
                                                     "--data-dir",
                                                     dir.file("data"),
                                                     "--add",
                                                     tone,
                                                     "--add",
                                                     folder,
                                                     "--add",
                                                     notes,
                                                     "--add",
                                                     tooLong,
                                                     "--play",
                                                     "--quit-after-frames",
                                                     "240"});
  const std::string& log = app.errorText();
  ASSERT_EQ(status, ChildProcess::Status::Exited) << app.error() << "\n" << log;
  EXPECT_EQ(app.exitCode(), 0) << log;

  EXPECT_NE(log.find("Now playing: tone.mp3"), std::string::npos) << log;
  // Without a session bus the window runs on and says so, once.
  const std::size_t noBus = log.find("Media keys and the sound menu are off");
  EXPECT_NE(noBus, std::string::npos) << log;
  EXPECT_EQ(log.find("Media keys and the sound menu are off", noBus + 1), std::string::npos);
  EXPECT_NE(log.find("Not added: " + notes + " is not an audio file"), std::string::npos) << log;
  EXPECT_NE(log.find("Not added: " + tooLong + " cannot be opened: file name too long"),
            std::string::npos)
      << log;
  const std::size_t closed = log.find("Window closed after 240 frames at ");
  ASSERT_NE(closed, std::string::npos) << log;
  // The song moved on in real time: the closing position is past its first second.
  EXPECT_EQ(log.find("at 0:00 of", closed), std::string::npos) << log.substr(closed);
  // One drop, one save: the folder's song after the file's, the text file nowhere.
  EXPECT_EQ(readFile(dir.file("data/PlayLists/Music_playlist.playlist")),
            tone + "\n" + folder + "/sub/Second.MP3\n");
}

// Under Xvfb the GL driver draws on the CPU: the stage is drawn by the app's own renderer and
// a frame is shown only when something changed, so an idle window shows few frames and a
// playing one nearly all.
TEST(WindowAppTest, OnASoftwareDriverOnlyFramesThatChangeAreShown) {
  if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  test::TempDir dir{"window"};
  const std::string tone = dir.file("tone.mp3");
  ASSERT_TRUE(test::writeToneMp3(tone, 440.0, 90.0, 22050, 1, 0.5, 64000));
  struct Case {
    const char* name;
    bool playing;
  };
  for (const Case& c : {Case{"idle", false}, Case{"playing", true}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv = {"env",
                                     "-u",
                                     "DBUS_SESSION_BUS_ADDRESS",
                                     "SDL_AUDIODRIVER=dummy",
                                     "ASAN_OPTIONS=detect_leaks=0",
                                     "ORBITONE_LOG=info",
                                     kWithXServer,
                                     "1280x720x24",
                                     ORBITONE_APP_EXE,
                                     "--data-dir",
                                     dir.file(std::string("data-") + c.name),
                                     "--quit-after-frames",
                                     "300"};
    if (c.playing) argv.push_back(tone);
    ChildProcess app;
    ASSERT_EQ(runToEnd(app, argv), ChildProcess::Status::Exited) << app.error();
    const std::string& log = app.errorText();
    ASSERT_NE(log.find("The GL driver draws on the CPU"), std::string::npos) << log;
    const std::size_t at = log.find("Frames drawn: ");
    ASSERT_NE(at, std::string::npos) << log;
    const int drawn = std::atoi(log.c_str() + at + 14);
    if (c.playing) {
      EXPECT_NE(log.find("Now playing: tone.mp3"), std::string::npos) << log;
      EXPECT_GT(drawn, 200) << log;
    } else {
      EXPECT_LT(drawn, 150) << log;  // by time, not by frame: fewer the faster the loop
    }
  }
}

TEST(WindowAppTest, WithoutADisplayThePlayerRendersTheDemoAndSaysWhere) {
  test::TempDir dir{"window"};
  ChildProcess app;
  runToEnd(app, {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "ORBITONE_DEMO_SECONDS=2",
                 ORBITONE_APP_EXE, "--data-dir", dir.file("data")});
  EXPECT_EQ(app.exitCode(), 0) << app.errorText();
  EXPECT_NE(app.errorText().find("no display"), std::string::npos) << app.errorText();
  EXPECT_TRUE(std::filesystem::exists(dir.file("data/orbitone-demo.mp4")));
}

// A display that is named but cannot be reached (a server gone, or too busy to answer) ends
// the start with the reason: SDL must not fall through to a driver that shows nothing while
// the player plays on unseen.
TEST(WindowAppTest, ADisplayThatCannotBeReachedEndsTheStartWithTheReason) {
  test::TempDir dir{"window"};
  ChildProcess app;
  runToEnd(app, {"env", "-u", "WAYLAND_DISPLAY", "-u", "DBUS_SESSION_BUS_ADDRESS", "-u",
                 "SDL_VIDEODRIVER", "DISPLAY=:9876", "SDL_AUDIODRIVER=dummy",
                 "ASAN_OPTIONS=detect_leaks=0", ORBITONE_APP_EXE, "--data-dir", dir.file("data"),
                 "--quit-after-frames", "5"});
  EXPECT_EQ(app.exitCode(), 1) << app.errorText();
  EXPECT_NE(app.errorText().find("cannot open a window: x11: "), std::string::npos)
      << app.errorText();
}

}  // namespace
}  // namespace orbitone
