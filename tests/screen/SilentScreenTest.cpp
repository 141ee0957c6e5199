// Without a mixer (no OpenAL device could be opened) the shipped screen still runs: songs load
// and play silently, recordings start and stop, and nothing reaches into a missing engine.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/Runtime.h"
#include "player/Script.h"
#include "screen/AppCore.h"
#include "screen/Screen.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

TEST(SilentScreenTest, TheShippedScreenPlaysAndRecordsWithoutAMixer) {
  test::DataDirScope data;
  ASSERT_TRUE(test::writeToneMp3(data.path() + "/song.mp3", 440.0, 2.0));
  Runtime runtime;  // no mixer attached
  ControlRegistry registry;
  ScreenParts parts = buildScreen(runtime, registry);
  runtime.step();
  ASSERT_EQ(runtime.audioEngine(), nullptr);

  registry.call("Script", "AddSong", Json::array({data.path() + "/song.mp3"}));
  registry.call("Script", "PlaySong", Json::array({{{"song", 0}}}));
  for (int i = 0; i < 2000 && !parts.songSource->clip(); ++i) {
    runtime.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_NE(parts.songSource->clip(), nullptr);
  EXPECT_EQ(parts.script->CurrentSongText->text(), "song.mp3");
  EXPECT_FALSE(parts.songSource->isPlaying());  // silent, not crashed

  for (const char* op : {"StartVideoRecord", "StopVideoRecord", "StartAudioRecord",
                         "FinishRecording", "PitchCase"}) {
    SCOPED_TRACE(op);
    Json args = std::string(op) == "PitchCase" ? Json::array({true}) : Json::array();
    registry.call("Script", op, args);
    runtime.stepFrames(5);
  }
  registry.call("ReverbController", "cave");
  const auto frames = runtime.clock().frameCount();
  runtime.stepFrames(5);
  EXPECT_EQ(runtime.clock().frameCount(), frames + 5);
}

TEST(SilentScreenTest, TheAppCoreGivesItsRuntimeTheMixerItOpened) {
  test::DataDirScope data;
  AppCore core(AppCore::Options{});
  ASSERT_NE(core.audio(), nullptr);
  EXPECT_EQ(core.runtime().audioEngine().get(), core.audio());
  EXPECT_EQ(core.renderer(), nullptr);  // no graphics context given
  EXPECT_NE(core.screen().script, nullptr);
  EXPECT_NE(core.registry().findTarget("Script"), nullptr);
}

}  // namespace
}  // namespace orbitone
