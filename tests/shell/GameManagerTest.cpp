// App lifecycle and data reset on the shipped screen: first-run hints kept in the store, the
// exit and clear-playlists panels, the back key, the tutorial link and the display kept awake.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ShellScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/media/Recorder.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/KeyValueStore.h"
#include "shell/GameManager.h"
#include "support/AudioFixtures.h"

namespace orbitone {
namespace {

// Runs the app shell's GameManager on the shipped screen and checks what it leaves behind: stored
// hint values, deleted or kept files, the quit request and the display-awake state. This helper
// creates a small file along with its folder, giving the deletion tests something to remove. Quit
// and awake states are process-wide, and ShellScreen resets them at both ends of its life, so the
// tests do not affect each other.
void touch(const std::string& path) {
  fs::createFolder(path.substr(0, path.rfind('/')));
  std::ofstream(path) << "x";
}

// Starts the app twice on one data folder. The inner block destroys the first screen before the
// second is built, so what the second one hides can only come from the stored settings.
TEST(GameManagerHintsTest, TheTutorialButtonShowsUntilPressedOnceAndThePulseUntilSeen) {
  test::DataDirScope data;
  {
    test::ShellScreen first(data.path());
    GameManager& g = *first.shell().game;
    EXPECT_TRUE(first.shell().tutorialButton->ownActive());
    EXPECT_TRUE(first.shell().pulseHint->ownActive());
    // The command `true` accepts the address, does nothing and succeeds, so the click completes
    // without a browser.
    g.linkOpener.command = {"true"};
    ASSERT_TRUE(first.shell().tutorialButton->component<Button>()->click());
    EXPECT_FALSE(first.shell().tutorialButton->ownActive());
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(KeyValueStore::settingsOf(first.runtime).get("savemfetut", -1), 0);
    // The pulse goes after its time and is remembered.
    first.runtime.stepFrames(static_cast<int>(GameManager::kPulseSeconds * 60) + 2);
    // The frames stepped above are the pulse's seconds at 60 frames each, plus two to get past the
    // end.
    EXPECT_FALSE(first.shell().pulseHint->ownActive());
    EXPECT_EQ(KeyValueStore::settingsOf(first.runtime).get("Azff", -1), 1);
  }
  test::ShellScreen second(data.path());
  EXPECT_FALSE(second.shell().tutorialButton->ownActive());
  EXPECT_FALSE(second.shell().pulseHint->ownActive());
}

class GameManagerTest : public ::testing::Test {
 protected:
  GameManager& game() { return *screen.shell().game; }
  test::ShellScreen screen;
};

TEST_F(GameManagerTest, TheTutorialLinkReachesTheOpenerWordForWordWithoutAShell) {
  const std::string out = screen.data.path() + "/opened.txt";
  // The opener adds the address as the last argument. With `sh -c`, `out` becomes $0 and the
  // address $1, so the script writes the address it received into the file. Had the opener itself
  // gone through a shell, the quotes, `$(id)` and semicolon in the address would have been
  // interpreted on the way.
  game().linkOpener.command = {"sh", "-c", "printf '%s' \"$1\" > \"$0\"", out};
  game().tutorialAddress = "https://example.org/watch?v=a;b&c=$(id)|`id`'\"";
  game().TakeToYoutube();
  // The opener runs as a separate process, so the file is read only after it has ended; the wait
  // is bounded at 2000 rounds of 2 ms or more.
  for (int i = 0; i < 2000 && game().linkOpener.running(); ++i) {
    screen.runtime.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(fs::readText(out), game().tutorialAddress);

  // What is not a web address is never handed to the opener.
  for (const char* refused : {"--help", "file:///etc/passwd", "/usr/bin/xterm", "https://a b"}) {
    // The last one has a web scheme but contains a space, so the scheme alone is not enough.
    game().tutorialAddress = refused;
    EXPECT_FALSE(game().linkOpener.open(refused)) << refused;
  }
}

TEST_F(GameManagerTest, ExitNoHidesThePanelExitYesDeletesTheMediaFilesAndQuits) {
  const std::string install = DataFolders::installation();
  // The mix marks the limits of the deletion: mp4, wav and m4a go, while mp3, an upper-case
  // extension and a file in a subfolder stay.
  for (const char* f : {"a.mp4", "b.wav", "c.m4a", "d.mp3", "E.MP4", "sub/f.mp4"})
    touch(install + "/" + f);
  Button* yes = screen.shell().exitPanel->findChild("Yes")->component<Button>();
  Button* no = screen.shell().exitPanel->findChild("No")->component<Button>();
  screen.registry.call("GameManager", "ShowExitPanel");
  ASSERT_TRUE(no->click());
  EXPECT_FALSE(screen.shell().exitPanel->ownActive());
  EXPECT_TRUE(fs::exists(install + "/a.mp4"));
  EXPECT_FALSE(AppLifecycle::quitRequested());

  // Neither the Yes nor the No answer, so nothing may happen.
  game().OnUserClickYesNO(2);
  EXPECT_FALSE(AppLifecycle::quitRequested());

  screen.registry.call("GameManager", "ShowExitPanel");
  ASSERT_TRUE(yes->click());
  for (const char* gone : {"a.mp4", "b.wav", "c.m4a"})
    EXPECT_FALSE(fs::exists(install + "/" + gone));
  for (const char* kept : {"d.mp3", "E.MP4", "sub/f.mp4"})
    EXPECT_TRUE(fs::exists(install + "/" + kept));
  EXPECT_TRUE(AppLifecycle::quitRequested());
}

TEST_F(GameManagerTest, ClearingPlaylistsDeletesEveryPlaylistFileAndQuitsOnlyIfThereWasOne) {
  SceneObject* panel = screen.shell().clearListsPanel;
  EXPECT_FALSE(panel->ownActive());  // hidden at set-up
  game().ShowListsp();
  EXPECT_TRUE(panel->ownActive());
  ASSERT_TRUE(panel->findChild("No")->component<Button>()->click());
  EXPECT_FALSE(panel->ownActive());

  // With no playlist file to delete, no quit is requested.
  game().ClearPlayLists();  // none yet
  EXPECT_FALSE(AppLifecycle::quitRequested());

  const std::string data = DataFolders::persistent();
  // Unlike the media files, playlists are also removed from subfolders; the text file shows that
  // only the .playlist extension is matched.
  for (const char* f : {"PlayLists/a.playlist", "PlayLists/b.playlist", "PlayLists/deep/c.playlist",
                        "PlayLists/notes.txt"})
    touch(data + "/" + f);
  game().ShowListsp();
  ASSERT_TRUE(panel->findChild("Yes")->component<Button>()->click());
  for (const char* gone : {"a.playlist", "b.playlist", "deep/c.playlist"})
    EXPECT_FALSE(fs::exists(data + "/PlayLists/" + gone)) << gone;
  EXPECT_TRUE(fs::exists(data + "/PlayLists/notes.txt"));
  EXPECT_TRUE(AppLifecycle::quitRequested());
}

TEST_F(GameManagerTest, EscapeClosesWhatIsOpenFirstAndOtherwiseQuitsWithoutAsking) {
  int open = 2;
  // Returns true while something was open and closes one of them. From 2, the first two presses
  // return true and leave 1 and then 0; the third returns false without counting below 0, and
  // Escape then quits.
  game().closeSomething = [&open] { return open > 0 && open-- > 0; };
  for (int press = 0; press < 2; ++press) {
    screen.input.tapKey(Key::Escape);
    screen.runtime.stepFrames(2);
    EXPECT_FALSE(AppLifecycle::quitRequested()) << press;
  }
  EXPECT_EQ(open, 0);
  screen.input.tapKey(Key::Escape);
  screen.runtime.stepFrames(2);
  EXPECT_TRUE(AppLifecycle::quitRequested());
  EXPECT_FALSE(screen.shell().exitPanel->ownActive());
}

TEST_F(GameManagerTest, TheDisplayStaysOnOnlyWhileASongPlays) {
  const std::string song = screen.data.path() + "/tone.mp3";
  ASSERT_TRUE(test::writeToneMp3(song, 440.0, 3.0));
  screen.runtime.step();
  EXPECT_FALSE(AppServices::screenKeptAwake());
  std::vector<bool> told;
  AppServices::setScreenAwakeHandler([&told](bool awake) { told.push_back(awake); });
  screen.script().AddSong(song);
  screen.script()._songsList.front()->component<Button>()->click();
  for (int i = 0; i < 2000 && !screen.parts.songSource->isPlaying(); ++i) screen.runtime.step();
  screen.runtime.step();
  EXPECT_TRUE(AppServices::screenKeptAwake());
  screen.script().Pause();
  screen.runtime.stepFrames(2);
  EXPECT_FALSE(AppServices::screenKeptAwake());
  // One false from before the song plays, true once it plays and false after the pause. The
  // handler is not called again for frames in which nothing changed.
  EXPECT_EQ(told, std::vector<bool>({false, true, false}));
}

}  // namespace
}  // namespace orbitone
