// Song entries of the assembled screen are what a user clicks in the window's list: each copy
// of the entry template must be shown and must take its click.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/control/ControlRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "player/Script.h"
#include "screen/Screen.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

TEST(ScreenSongEntryTest, AnAddedSongsEntryIsShownAndClickingItPlaysThatSong) {
  test::DataDirScope data;
  const std::string second = data.path() + "/second.mp3";
  ASSERT_TRUE(test::writeToneMp3(data.path() + "/first.mp3", 440.0, 1.0));
  ASSERT_TRUE(test::writeToneMp3(second, 660.0, 1.0));
  auto engine = AudioEngine::create();
  Runtime runtime;
  engine->attach(runtime);
  ControlRegistry registry;
  ScreenParts parts = buildScreen(runtime, registry);
  runtime.step();
  Script& script = *parts.script;
  script.AddSong(data.path() + "/first.mp3");
  script.AddSong(second);
  ASSERT_EQ(script._songsList.size(), 2u);

  SceneObject* entry = script._songsList[1];
  EXPECT_TRUE(entry->activeInTree());
  EXPECT_EQ(entry->parent(), script.currentSongs);
  ASSERT_TRUE(entry->component<Button>()->click());
  for (int i = 0; i < 2000 && script.CurrentSongText->text().empty(); ++i) {
    runtime.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(script.CurrentSongText->text(), "second.mp3");
  EXPECT_EQ(script.currentSongIndex(), 1);
  // The template stays out of sight: it is no entry of the list.
  EXPECT_FALSE(script.songButton->activeInTree());
}

}  // namespace
}  // namespace orbitone
