// What the listener hears, rendered offline by the real mixer: the orbit swinging the sound
// between the ears, a reverb button's tail, and the 3D toggle's spread.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ReverbFilter.h"
#include "platform/ui/Slider.h"
#include "player/Script.h"
#include "spatial/EnableOrD.h"
#include "spatial/ReverbController.h"
#include "spatial/Sorround.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

constexpr int kRate = 48000;
constexpr double kFrameTime = 1.0 / 60.0;
// 48000 / 60 is exactly 800, so cutting the output into whole frames does not drift against
// kFrameTime however long the render is.
constexpr int kSamplesPerFrame = kRate / 60;

class SpatialSoundRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = AudioEngine::create(AudioEngine::Options{kRate, 2, true});
    engine->attach(runtime);
    listener = runtime.createObject("Listener");
    listener->add<AudioListener>();
    sourceObject = runtime.createObject("Source");
    sourceObject->setPosition({0.0f, 0.0f, 5.0f});
    source = sourceObject->add<AudioSource>();
    source->setSpatialBlend(1.0f);
    source->setSpread(1.0f);
  }
  void playTone() {
    // At 700 Hz, 3 s holds 2100 whole cycles, so the looped clip joins end to start without a
    // phase jump. Looping is needed because the orbit test renders 24 s from this 3 s clip.
    source->setClip(
        std::make_shared<AudioClip>("tone", 1, kRate, test::makeTone(700.0, 3.0, kRate, 1)));
    source->setLoop(true);
    source->play();
  }

  test::DataDirScope dataDir;
  Runtime runtime;
  std::shared_ptr<AudioEngine> engine;
  SceneObject* listener = nullptr;
  SceneObject* sourceObject = nullptr;
  AudioSource* source = nullptr;
};

// (right - left) / (right + left) of the rms levels, for each frame's share of the output.
std::vector<double> balancePerFrame(const std::vector<float>& out) {
  std::vector<double> balance;
  // The output is interleaved stereo, so one frame's share is 800 * 2 = 1600 floats. An incomplete
  // share at the end is dropped.
  for (std::size_t start = 0; start + kSamplesPerFrame * 2 <= out.size();
       start += kSamplesPerFrame * 2) {
    double left = 0.0, right = 0.0;
    for (int i = 0; i < kSamplesPerFrame; ++i) {
      left += out[start + 2 * i] * out[start + 2 * i];
      right += out[start + 2 * i + 1] * out[start + 2 * i + 1];
    }
    // The sums are not divided by the sample count, because that common factor cancels in the
    // ratio below.
    left = std::sqrt(left);
    right = std::sqrt(right);
    // A silent frame counts as centred (0), which avoids dividing 0 by 0.
    balance.push_back(left + right > 0.0 ? (right - left) / (right + left) : 0.0);
  }
  return balance;
}

TEST_F(SpatialSoundRenderTest, AnOrbitingSourceSwingsBetweenTheEarsOncePerTurn) {
  auto* orbit = sourceObject->add<Sorround>();
  orbit->Turret = listener;
  orbit->radius = 5.0f;
  playTone();
  // 0.5 degrees a frame: 720 frames a turn. Two turns.
  const auto balance = balancePerFrame(test::renderSeconds(*engine, runtime, 24.0, kFrameTime));
  // 24 s at 60 frames a second should give 1440 entries; up to 40 may be missing before the
  // comparison is given up.
  ASSERT_GE(balance.size(), 1400u);

  // Starting in front and turning towards +X (the right), the right ear leads for the first
  // half turn and the left for the second.
  double correlation = 0.0, norm = 0.0, reference = 0.0;
  std::vector<int> crossings;
  for (std::size_t k = 0; k < 1440 && k < balance.size(); ++k) {
    const double expected = std::sin(2.0 * M_PI * static_cast<double>(k) / 720.0);
    correlation += balance[k] * expected;
    norm += balance[k] * balance[k];
    reference += expected * expected;
    // A balance of exactly 0 counts as the right-hand side, so only a step between negative and
    // non-negative is recorded.
    if (k > 0 && (balance[k - 1] < 0.0) != (balance[k] < 0.0)) crossings.push_back(int(k));
  }
  // Normalising makes this 1 for a perfect sine of whatever height, so it judges shape and timing
  // only; the extremes below check how wide the swing is. Silent output gives 0 / 0, a NaN, which
  // fails the comparison.
  correlation /= std::sqrt(norm * reference);
  double rightmost = 0.0, leftmost = 0.0;
  for (double b : balance) {
    rightmost = std::max(rightmost, b);
    leftmost = std::min(leftmost, b);
  }
  std::printf(
      "orbit balance: correlation with a 720-frame sine %.3f, extremes %+.3f / %+.3f,"
      " sign changes at frames",
      correlation, rightmost, leftmost);
  for (int c : crossings) std::printf(" %d", c);
  std::printf("\n");

  EXPECT_GT(correlation, 0.9);
  EXPECT_GT(rightmost, 0.2);
  EXPECT_LT(leftmost, -0.2);
  // Side changes every half turn: at about 360, 720 and 1080 frames (the start is in front).
  ASSERT_EQ(crossings.size(), 3u);
  // The crossing at 1440 lies outside the loop above, which leaves three. At half a degree a
  // frame, the tolerance of 20 frames is 10 degrees of orbit.
  for (std::size_t i = 0; i < crossings.size(); ++i)
    EXPECT_NEAR(crossings[i], 360.0 * double(i + 1), 20.0) << i;
}

TEST_F(SpatialSoundRenderTest, AClickThroughCaveKeepsFarMoreTailThanThroughOff) {
  listener->add<ReverbFilter>();
  auto* reverb = listener->add<ReverbController>();
  sourceObject->setPosition({0.0f, 0.0f, 2.0f});
  runtime.step(kFrameTime);
  auto tailEnergy = [&] {
    // The clip is 1 ms of full scale (48 samples) followed by silence. At 2 s it outlasts the 1.5
    // s render, so the clip does not run out while the tail is measured.
    std::vector<float> click(2 * kRate, 0.0f);
    for (int i = 0; i < 48; ++i) click[i] = 1.0f;
    source->setClip(std::make_shared<AudioClip>("click", 1, kRate, click));
    source->play();
    const auto out = test::renderSeconds(*engine, runtime, 1.5, kFrameTime);
    // 48000 / 10 * 2 skips 9600 floats, which is 4800 stereo frames. This leaves out the click
    // itself, so mostly what rings on after it is measured.
    const std::vector<float> tail(out.begin() + kRate / 10 * 2, out.end());  // after 0.1 s
    const double level = test::rms(tail);
    return level * level;
  };
  // Off is measured first, so no ringing from the cave can leak into the dry figure.
  reverb->Off();
  const double dry = tailEnergy();
  reverb->cave();
  const double cave = tailEnergy();
  std::printf("tail energy 0.1-1.5 s after a click: Off %.3g, Cave %.3g\n", dry, cave);
  // The small constant keeps the bar above zero when the dry tail is completely silent.
  EXPECT_GT(cave, 100.0 * dry + 1e-9);
}

TEST_F(SpatialSoundRenderTest, TurningThreeDOffSpreadsASourceAtTheSideOverBothEars) {
  auto* script = runtime.createObject("Player")->add<Script>();
  script->setEnabled(false);
  script->audioPlayer = source;
  auto* toggle = runtime.createObject("Toggle")->add<EnableOrD>();
  toggle->manager = script;
  toggle->enable3d = runtime.createObject("Enable3d");
  sourceObject->setPosition({4.0f, 0.0f, 0.0f});
  playTone();
  auto sideDifferenceDb = [&] {
    // This render is thrown away.
    test::renderSeconds(*engine, runtime, 0.1, kFrameTime);  // let the gain change settle
    const auto out = test::renderSeconds(*engine, runtime, 0.5, kFrameTime);
    // Channel 1 is the right ear and channel 0 the left. The absolute value measures how lopsided
    // the sound is, whichever ear is louder.
    return std::abs(20.0 * std::log10(test::rms(test::channelOf(out, 2, 1)) /
                                      test::rms(test::channelOf(out, 2, 0))));
  };
  const double narrow = sideDifferenceDb();  // 3D on: spread 1
  toggle->Enable3d();
  // Without the full spread in place the second measurement would prove nothing, so the test stops
  // here if the toggle did not set it.
  ASSERT_FLOAT_EQ(source->spread(), 360.0f);
  const double wide = sideDifferenceDb();
  std::printf("source at the side, right/left difference: spread 1 %.2f dB, spread 360 %.2f dB\n",
              narrow, wide);
  EXPECT_GT(narrow, 3.0);
  // Both figures are in decibels: a narrow difference of 10 dB would need a wide one under 5 dB.
  EXPECT_LT(wide, 0.5 * narrow);
}

}  // namespace
}  // namespace orbitone
