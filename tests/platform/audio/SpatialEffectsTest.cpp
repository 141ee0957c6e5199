#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ReverbFilter.h"
#include "platform/audio/SpatialAudioSettings.h"
#include "support/AudioFixtures.h"

namespace orbitone {
namespace {

using test::channelOf;
using test::rms;

constexpr int kRate = 48000;

// A listener at the origin facing +Z and one positional source, rendered by the real mixer.
class SpatialEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = AudioEngine::create(AudioEngine::Options{kRate, 2, true});
    engine->attach(runtime);
    listenerObject = runtime.createObject("Listener");
    listenerObject->add<AudioListener>();
    sourceObject = runtime.createObject("Source");
    sourceObject->setPosition({0.0f, 0.0f, 2.0f});
    source = sourceObject->add<AudioSource>();
    source->setSpatialBlend(1.0f);
  }

  void playClick() {
    std::vector<float> click(2 * kRate, 0.0f);
    for (int i = 0; i < 48; ++i) click[i] = 1.0f;
    source->setClip(std::make_shared<AudioClip>("click", 1, kRate, click));
    source->play();
  }
  // Energy (mean square, both channels) of the output from 0.1 s to 1.5 s after the click.
  double tailEnergy() {
    playClick();
    const auto out = test::renderSeconds(*engine, runtime, 1.5);
    const std::vector<float> tail(out.begin() + kRate / 10 * 2, out.end());
    const double level = rms(tail);
    return level * level;
  }
  void playTone() {
    source->setClip(
        std::make_shared<AudioClip>("tone", 1, kRate, test::makeTone(700.0, 3.0, kRate, 1)));
    source->setLoop(true);
    source->play();
  }
  // The mixer fades gain changes in over its next block, so the first 0.1 s is skipped.
  double level() {
    test::renderSeconds(*engine, runtime, 0.1);
    return rms(test::renderSeconds(*engine, runtime, 0.5));
  }

  std::shared_ptr<AudioEngine> engine;
  Runtime runtime;
  SceneObject* listenerObject = nullptr;
  SceneObject* sourceObject = nullptr;
  AudioSource* source = nullptr;
};

TEST(ReverbPresetTest, NumbersFollowTheClassicOrder) {
  EXPECT_EQ(static_cast<int>(ReverbPreset::Off), 0);
  EXPECT_EQ(static_cast<int>(ReverbPreset::Cave), 9);
  EXPECT_EQ(static_cast<int>(ReverbPreset::Plain), 20);
  EXPECT_EQ(static_cast<int>(ReverbPreset::SewerPipe), 22);
  EXPECT_EQ(static_cast<int>(ReverbPreset::Psychotic), 26);
  EXPECT_STREQ(reverbPresetName(ReverbPreset::CarpetedHallway), "CarpetedHallway");
  EXPECT_STREQ(reverbPresetName(static_cast<ReverbPreset>(kReverbPresetCount - 1)), "Psychotic");
}

TEST_F(SpatialEffectsTest, CaveOnTheListenerKeepsFarMoreTailThanOff) {
  auto* reverb = listenerObject->add<ReverbFilter>();
  reverb->setPreset(ReverbPreset::Off);
  const double dry = tailEnergy();
  reverb->setPreset(ReverbPreset::Cave);
  const double cave = tailEnergy();
  EXPECT_GT(cave, 100.0 * dry + 1e-9);
  // Bypassing the source's effects removes its sends.
  source->setBypassEffects(true);
  EXPECT_LT(tailEnergy(), 0.01 * cave);
  source->setBypassEffects(false);
  reverb->setEnabled(false);
  EXPECT_LT(tailEnergy(), 0.01 * cave);
}

TEST_F(SpatialEffectsTest, AReverbOnASourceActsOnThatSourceAlone) {
  auto* reverb = sourceObject->add<ReverbFilter>();
  reverb->setPreset(ReverbPreset::Cave);
  const double withReverb = tailEnergy();
  SceneObject* other = runtime.createObject("Other");
  auto* dryTwin = other->add<AudioSource>();
  std::swap(source, dryTwin);
  source->setSpatialBlend(1.0f);
  const double twin = tailEnergy();
  EXPECT_GT(withReverb, 100.0 * twin + 1e-9);
}

TEST_F(SpatialEffectsTest, WideSpreadNarrowsTheDifferenceBetweenSides) {
  sourceObject->setPosition({4.0f, 0.0f, 0.0f});
  playTone();
  auto sideDifference = [&] {
    const auto out = test::renderSeconds(*engine, runtime, 0.5);
    return std::abs(20.0 * std::log10(rms(channelOf(out, 2, 1)) / rms(channelOf(out, 2, 0))));
  };
  source->setSpread(1.0f);
  const double narrow = sideDifference();
  source->setSpread(360.0f);
  const double wide = sideDifference();
  EXPECT_GT(narrow, 3.0);
  EXPECT_LT(wide, 0.5 * narrow);
}

TEST(DirectivityPatternTest, FollowsTheGainFormula) {
  struct Case {
    float alpha, sharpness, cosTheta, gain;
  };
  for (const Case& c :
       {Case{0.0f, 1.0f, -1.0f, 1.0f}, Case{0.5f, 1.0f, 1.0f, 1.0f}, Case{0.5f, 1.0f, -1.0f, 0.0f},
        Case{0.5f, 2.0f, 0.0f, 0.25f}, Case{1.0f, 1.0f, 0.0f, 0.0f},
        // The absolute value gives alpha above 0.5 a rear lobe.
        Case{1.0f, 1.0f, -1.0f, 1.0f}, Case{0.8f, 3.0f, -1.0f, 0.216f}})
    EXPECT_NEAR(SpatialAudioSettings::patternGain(c.alpha, c.sharpness, c.cosTheta), c.gain, 1e-5f)
        << c.alpha << " " << c.sharpness << " " << c.cosTheta;
}

TEST_F(SpatialEffectsTest, DirectivityShapesTheSourceAndTheListener) {
  playTone();
  const double plain = level();
  auto* settings = sourceObject->add<SpatialAudioSettings>();
  EXPECT_NEAR(level() / plain, 1.0, 1e-3);  // alpha 0, sharpness 1: unchanged

  // The source at +Z faces +Z, away from the listener: a cardioid points its null at it.
  settings->setSourceDirectivityAlpha(0.5f);
  EXPECT_LT(level(), 0.05 * plain);
  // Alpha 1 is a figure of eight: silent side-on, full level straight behind.
  settings->setSourceDirectivityAlpha(1.0f);
  sourceObject->setLocalEulerDegrees({0.0f, 90.0f, 0.0f});
  EXPECT_LT(level(), 0.05 * plain);
  sourceObject->setLocalEulerDegrees({0.0f, 180.0f, 0.0f});  // facing the listener
  EXPECT_NEAR(level() / plain, 1.0, 0.02);

  settings->setSourceDirectivityAlpha(0.0f);
  settings->setListenerDirectivityAlpha(0.5f);
  settings->setListenerDirectivitySharpness(2.0f);
  EXPECT_NEAR(level() / plain, 1.0, 0.02);  // the listener faces the source
  // Turned side-on the listener hears through a different ear, so compare at that pose.
  listenerObject->setLocalEulerDegrees({0.0f, 90.0f, 0.0f});
  settings->setListenerDirectivityAlpha(0.0f);
  const double sideOn = level();
  settings->setListenerDirectivityAlpha(0.5f);
  EXPECT_NEAR(level() / sideOn, 0.25, 0.02);  // (0.5 + 0.5 cos 90)^2
}

}  // namespace
}  // namespace orbitone
