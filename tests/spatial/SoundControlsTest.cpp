// Both players' sound controls on a real source and the spatial-audio settings beside it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SpatialAudioSettings.h"
#include "platform/core/Runtime.h"
#include "player/Script.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

struct Directivity {
  float sourceAlpha, sourceSharpness, listenerAlpha, listenerSharpness;
};

Directivity read(const SpatialAudioSettings& s) {
  return {s.sourceDirectivityAlpha(), s.sourceDirectivitySharpness(), s.listenerDirectivityAlpha(),
          s.listenerDirectivitySharpness()};
}

void expectDirectivity(const SpatialAudioSettings& settings, const Directivity& want, int row) {
  const Directivity got = read(settings);
  EXPECT_FLOAT_EQ(got.sourceAlpha, want.sourceAlpha) << "level " << row;
  EXPECT_FLOAT_EQ(got.sourceSharpness, want.sourceSharpness) << "level " << row;
  EXPECT_FLOAT_EQ(got.listenerAlpha, want.listenerAlpha) << "level " << row;
  EXPECT_FLOAT_EQ(got.listenerSharpness, want.listenerSharpness) << "level " << row;
}

// The main player and the queue player, each with its source and spatial-audio settings.
class SoundControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject* mainSource = runtime.createObject("MainSource");
    mainPlayerSource = mainSource->add<AudioSource>();
    mainSettings = mainSource->add<SpatialAudioSettings>();
    script = runtime.createObject("Player")->add<Script>();
    script->audioPlayer = mainPlayerSource;
    script->Rsource = mainSettings;

    SceneObject* queueSource = runtime.createObject("QueueSource");
    queuePlayerSource = queueSource->add<AudioSource>();
    queueSettings = queueSource->add<SpatialAudioSettings>();
    auto* wrapper = queueSource->add<_AudioManager>();
    wrapper->audioSource = queuePlayerSource;
    music = runtime.createObject("Queue")->add<MusicManager>();
    music->audioManager = wrapper;
    music->Rsource = queueSettings;
  }

  test::DataDirScope dataDir;
  Runtime runtime;
  AudioSource* mainPlayerSource = nullptr;
  SpatialAudioSettings* mainSettings = nullptr;
  Script* script = nullptr;
  AudioSource* queuePlayerSource = nullptr;
  SpatialAudioSettings* queueSettings = nullptr;
  MusicManager* music = nullptr;
};

TEST_F(SoundControlsTest, MainPlayerSlidersSetTheirOwnPropertyAndQueuePlayerPairIsCrossed) {
  script->VolumeChange(0.4f);
  script->SpatialCase(0.7f);
  script->SpreadCase(90.0f);
  EXPECT_FLOAT_EQ(mainPlayerSource->volume(), 0.4f);
  EXPECT_FLOAT_EQ(mainPlayerSource->spatialBlend(), 0.7f);
  EXPECT_FLOAT_EQ(mainPlayerSource->spread(), 90.0f);

  // The queue player's SpatialCase slider moves the spread, and SpreadCase the spatial blend.
  music->SpatialCase(200.0f);
  music->SpreadCase(0.3f);
  EXPECT_FLOAT_EQ(queuePlayerSource->spread(), 200.0f);
  EXPECT_FLOAT_EQ(queuePlayerSource->spatialBlend(), 0.3f);
}

TEST_F(SoundControlsTest, DirectivityLevelsWriteTheirRowAndOtherNumbersChangeNothing) {
  struct Row {
    int minimal;
    Directivity mainPlayer;
    Directivity queuePlayer;
  };
  const Row rows[] = {
      {2, {0.08f, 2.2f, 0.28f, 1.1f}, {0.08f, 2.2f, 0.28f, 1.1f}},
      {3, {0.17f, 2.2f, 0.36f, 1.08f}, {0.17f, 1.0f, 0.36f, 1.0f}},
      {1, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}},
  };
  for (const Row& row : rows) {
    script->DirectivityCase(row.minimal);
    music->DirectivityCase(row.minimal);
    expectDirectivity(*mainSettings, row.mainPlayer, row.minimal);
    expectDirectivity(*queueSettings, row.queuePlayer, row.minimal);
  }

  script->DirectivityCase(3);
  music->DirectivityCase(3);
  for (int unknown : {0, 4, -1}) {
    script->DirectivityCase(unknown);
    music->DirectivityCase(unknown);
    expectDirectivity(*mainSettings, rows[1].mainPlayer, unknown);
    expectDirectivity(*queueSettings, rows[1].queuePlayer, unknown);
  }
}

TEST_F(SoundControlsTest, DirectivityFindsTheSettingsBesideTheSourceWhenNoneWereHandedOver) {
  script->Rsource = nullptr;
  script->DirectivityCase(2);
  EXPECT_EQ(script->Rsource, mainSettings);
  EXPECT_FLOAT_EQ(mainSettings->sourceDirectivityAlpha(), 0.08f);
}

// Presses of one pitch button from a starting pitch: where the pitch ends and how many of the
// presses moved it. The limits are tested before each step, in single precision.
struct PitchRun {
  float start;
  bool increase;
  int presses;
  float end;
  int effective;
};

const PitchRun kPitchRuns[] = {
    {1.0f, true, 18, 1.85f, 17},  // 17 raises reach about 1.85; the 18th is refused
    {1.0f, false, 7, 0.70f, 6},   // 6 lowers reach 0.6999999, under 0.7: the 7th is refused
    {1.8f, true, 2, 1.85f, 1},    // 1.8 is not above 1.8, so it still rises once
    {0.7f, false, 2, 0.65f, 1},   // and 0.7 still lowers once
};

int pressesThatMoved(const std::function<float()>& pitch, const std::function<void()>& press,
                     int presses) {
  int moved = 0;
  for (int i = 0; i < presses; ++i) {
    const float before = pitch();
    press();
    if (pitch() != before) ++moved;
  }
  return moved;
}

TEST_F(SoundControlsTest, MainPlayerPitchStepsStopAtTheirSinglePrecisionEdges) {
  for (const PitchRun& run : kPitchRuns) {
    mainPlayerSource->setPitch(run.start);
    const int moved = pressesThatMoved([&] { return mainPlayerSource->pitch(); },
                                       [&] { script->PitchCase(run.increase); }, run.presses);
    EXPECT_EQ(moved, run.effective) << "from " << run.start;
    EXPECT_NEAR(mainPlayerSource->pitch(), run.end, 1e-5f) << "from " << run.start;
  }
}

TEST_F(SoundControlsTest, QueuePlayerPitchStepsTheStoredPitchOverWhateverTheSourceHas) {
  for (const PitchRun& run : kPitchRuns) {
    music->pitch = run.start;
    queuePlayerSource->setPitch(3.0f);  // set by other means; the first press puts it back
    const int moved = pressesThatMoved([&] { return music->pitch; },
                                       [&] { music->PitchCase(run.increase); }, run.presses);
    EXPECT_EQ(moved, run.effective) << "from " << run.start;
    EXPECT_NEAR(music->pitch, run.end, 1e-5f) << "from " << run.start;
    EXPECT_FLOAT_EQ(queuePlayerSource->pitch(), music->pitch) << "from " << run.start;
  }

  // A stored pitch of 0 refuses to lower but still silences the source's own pitch.
  music->pitch = 0.0f;
  queuePlayerSource->setPitch(1.2f);
  music->PitchCase(false);
  EXPECT_FLOAT_EQ(music->pitch, 0.0f);
  EXPECT_FLOAT_EQ(queuePlayerSource->pitch(), 0.0f);
  music->PitchCase(true);
  EXPECT_FLOAT_EQ(queuePlayerSource->pitch(), 0.05f);
}

}  // namespace
}  // namespace orbitone
