// The whole screen, stepped headless with a song playing: once a page has settled, its frames
// (player, analysers, visuals, shell tweens, mixer) touch the heap on no thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "screen/AppCore.h"
#include "shell/GameManager.h"
#include "shell/SettingsMenu.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"
#include "support/counting/AllocationCounter.h"

namespace orbitone {
namespace {

// The song decoded whole, and streamed as long songs are.
class ScreenFrameAllocation : public ::testing::TestWithParam<bool> {};

TEST_P(ScreenFrameAllocation, EverySettledPageRunsFramesWithoutAllocating) {
  test::DataDirScope data;
  // A name past the short-string buffer, so a copy of it each frame would show.
  const std::string path = data.path() + "/A song whose name is far too long for the bar.mp3";
  ASSERT_TRUE(test::writeToneMp3(path, 440.0, 60.0));
  test::StreamSongsLongerThan streaming(GetParam() ? 5.0 : kStreamedSongSeconds);
  // A returning user: the first-run hint, retired (and stored) after its time, was seen before,
  // so no frame writes the store however many frames the song took to load.
  KeyValueStore::openSettings().set(GameManager::saved, 1);
  AppCore core(AppCore::Options{});
  ScreenParts& screen = core.screen();
  Runtime& runtime = core.runtime();
  ControlRegistry& registry = core.registry();
  runtime.step();
  registry.call("Script", "AddSong", Json::array({path}));
  registry.call("Script", "PlaySong", Json::array({{{"song", 0}}}));
  AudioSource& song = *screen.songSource;
  for (int i = 0; i < 3000 && !song.isPlaying(); ++i) {
    runtime.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(song.isPlaying());
  // A streamed song plays while it is still counted on a worker, whose decoding allocates:
  // the frames are measured once it has settled.
  for (int i = 0; i < 10000 && !song.clip()->lengthKnown(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(song.clip()->lengthKnown());

  auto openTab = [&](int tab) { registry.call("Shell", "OpenTab", Json::array({tab})); };
  auto press = [&](const char* path) {
    SceneObject* o = runtime.find(path);
    ASSERT_TRUE(o && o->component<Button>()) << path;
    o->component<Button>()->click();
  };
  const struct {
    const char* page;
    std::function<void()> open;
  } pages[] = {
      {"playlist", [&] { openTab(0); }},
      {"playlist's lists", [&] { press("/Canvas/Tabs/PlayList/ShowPlayLists"); }},
      {"visuals", [&] { openTab(1); }},
      {"video recording window", [&] { press("/Canvas/RecordChoice/RecordVideo"); }},
      {"sound recording window",
       [&] {
         press("/Canvas/Tabs/Spectrum/CloseRecord");
         press("/Canvas/RecordChoice/RecordSound");
       }},
      {"manual", [&] { openTab(2); }},
      {"settings", [&] { openTab(3); }},
      {"settings menu", [&] { screen.shell.menu->mainButton->click(); }},
      {"panels hidden", [&] { registry.call("HideCanvas", "ToggleCanvas", Json::array()); }},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    p.open();
    runtime.stepFrames(90);  // its tweens end
    // Two seconds of song: the time labels change on the way.
    EXPECT_EQ(test::allocationsDuring([&] { runtime.stepFrames(120); }), 0);
  }
  EXPECT_TRUE(song.isPlaying());
  EXPECT_TRUE(screen.shell.menu->isExpanded);
  const SceneObject* soundWindow = runtime.find("/Canvas/RecordWindows/Audio");
  EXPECT_TRUE(soundWindow && soundWindow->activeInTree());
}

INSTANTIATE_TEST_SUITE_P(Songs, ScreenFrameAllocation, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Streamed" : "DecodedWhole"; });

}  // namespace
}  // namespace orbitone
