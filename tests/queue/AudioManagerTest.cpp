/*
 * Checks the queue's audio manager as a layer over an AudioSource on the same object. The fixture
 * builds both in a fresh runtime with a mixer attached and links them by hand; the tests then call
 * the manager and read the result from the source.
 */
#include "queue/AudioManager.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SpatialAudioSettings.h"
#include "platform/core/Runtime.h"
#include "queue/MusicManager.h"
#include "support/AudioFixtures.h"

namespace orbitone {
namespace {

ClipRef silence(float seconds) {
  // One channel at 48000 Hz, so 2 seconds are 96000 zero samples.
  return std::make_shared<AudioClip>(
      "quiet", 1, 48000, std::vector<float>(static_cast<std::size_t>(seconds * 48000), 0.0f));
}

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject* object = runtime.createObject("QueueSource");
    source = object->add<AudioSource>();
    manager = object->add<_AudioManager>();
    manager->audioSource = source;
  }
  Runtime runtime;
  // Declared after the runtime because its initialiser uses it.
  std::shared_ptr<AudioEngine> mixer = test::attachMixer(runtime);
  AudioSource* source = nullptr;
  _AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, SettersHandBackTheValueGivenNotTheOneTheSourceKeeps) {
  // The setter returns 30 although the source has clamped it to 1, which the getter then shows.
  EXPECT_EQ(manager->Volume(30.0f), 30.0f);  // the source keeps volumes within 0..1
  EXPECT_EQ(manager->Volume(), 1.0f);
  EXPECT_EQ(manager->Pitch(1.25f), 1.25f);
  EXPECT_EQ(manager->Pitch(), 1.25f);
  EXPECT_TRUE(manager->Loop(true));
  EXPECT_TRUE(manager->Loop());
  EXPECT_FALSE(manager->Loop(false));
  EXPECT_FALSE(source->loop());
}

TEST_F(AudioManagerTest, PlayStartsTheClipFromTheStartAndPauseHoldsIt) {
  source->setClip(silence(2.0f));
  // Moved off zero so that the time check after Play proves a restart.
  source->setTime(1.5f);
  const ClipRef next = silence(3.0f);
  manager->Play(next);
  EXPECT_EQ(source->clip(), next);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);

  manager->Pause(true);
  EXPECT_TRUE(source->isPaused());
  manager->Pause(false);
  EXPECT_TRUE(source->isPlaying());
  manager->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(source->isPaused());
}

TEST_F(AudioManagerTest, TheQueuePlayerFindsTheSpatialSettingsBesideItsSource) {
  // The settings sit on the source's object, while the MusicManager lives on another one.
  auto* settings = manager->object().add<SpatialAudioSettings>();
  auto* music = runtime.createObject("Queue")->add<MusicManager>();
  music->audioManager = manager;
  runtime.step();
  EXPECT_EQ(music->Rsource, settings);
}

}  // namespace
}  // namespace orbitone
