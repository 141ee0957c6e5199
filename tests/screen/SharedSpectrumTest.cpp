// The two analysers of the song read one spectrum per channel and frame from its source.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "analysis/AudioPeer.h"
#include "analysis/AudioPeerTan.h"
#include "platform/audio/AudioSource.h"
#include "screen/AppCore.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

TEST(SharedSpectrumTest, BothAnalysersOfTheSongShareOneTransformPerChannelAndFrame) {
  test::DataDirScope data;
  ASSERT_TRUE(test::writeToneMp3(data.path() + "/tone.mp3", 880.0, 4.0));
  AppCore core(AppCore::Options{});
  ScreenParts& screen = core.screen();
  Runtime& runtime = core.runtime();
  runtime.step();
  core.registry().call("Script", "AddSong", Json::array({data.path() + "/tone.mp3"}));
  core.registry().call("Script", "PlaySong", Json::array({{{"song", 0}}}));
  AudioSource& song = *screen.songSource;
  for (int i = 0; i < 3000 && !song.isPlaying(); ++i) {
    runtime.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(song.isPlaying());
  ASSERT_EQ(screen.audioPeer->_audioSource, &song);
  ASSERT_EQ(screen.audioPeerTan->_audioSource, &song);

  const auto before = song.spectrumTransforms();
  runtime.stepFrames(10);
  EXPECT_EQ(song.spectrumTransforms() - before, 10u * 2) << "one per channel and frame";
  // Sharing changes nothing they compute: both see the tone in the same bands.
  EXPECT_EQ(screen.audioPeer->_audioBand, screen.audioPeerTan->_audioBand);
  float loudest = 0.0f;
  for (float band : screen.audioPeer->_audioBand) loudest = std::max(loudest, band);
  EXPECT_GT(loudest, 0.0f);
}

}  // namespace
}  // namespace orbitone
