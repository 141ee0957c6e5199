#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/LoudnessMeter.h"
#include "platform/audio/ReverbFilter.h"
#include "platform/audio/TruePeakLimiter.h"
#include "support/AudioFixtures.h"

namespace orbitone {
namespace {

constexpr int kRate = 48000;

double peakDb(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return 20.0 * std::log10(std::max(1e-12f, peak));
}

// A master pushed to full scale: square-ish chords with noise, every sample at or near 1.
std::vector<float> hotMaster(double seconds, int channels) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> out(frames * channels);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double tone = std::sin(2 * std::numbers::pi * 110 * t) +
                        std::sin(2 * std::numbers::pi * 165 * t) +
                        std::sin(2 * std::numbers::pi * 220.5 * t);
    for (int c = 0; c < channels; ++c)
      out[i * channels + c] = std::clamp(static_cast<float>(tone * 4.0) + noise(random), -1.f, 1.f);
  }
  return out;
}

// The listener hears a full-scale master at volume 1, close by and through the Arena reverb
// (the reverb adds its tail on top of a sound already at full scale): what comes out of the
// mixer, on the offline device as on a sound card, stays under -0.3 dBFS.
TEST(OutputLevelTest, AHotMasterThroughTheArenaReverbNeverReachesFullScale) {
  Runtime runtime;
  auto engine = AudioEngine::create(AudioEngine::Options{kRate, 2, true});
  ASSERT_NE(engine, nullptr);
  EXPECT_TRUE(engine->outputLimiterActive());
  engine->attach(runtime);
  SceneObject* listenerObject = runtime.createObject("Listener");
  listenerObject->add<AudioListener>();
  listenerObject->add<ReverbFilter>()->setPreset(ReverbPreset::Arena);
  for (float blend : {0.0f, 1.0f}) {
    SceneObject* object = runtime.createObject("Source");
    object->setPosition({0.5f, 0.0f, 0.5f});
    auto* source = object->add<AudioSource>();
    source->setClip(std::make_shared<AudioClip>("hot", 2, kRate, hotMaster(3.0, 2)));
    source->setVolume(1.0f);
    source->setSpatialBlend(blend);
    source->play();
  }
  const std::vector<float> out = test::renderSeconds(*engine, runtime, 3.0);
  const auto atFullScale =
      std::count_if(out.begin(), out.end(), [](float s) { return std::abs(s) >= 0.9999f; });
  std::printf("samples at full scale %ld, peak %.2f dBFS\n", static_cast<long>(atFullScale),
              peakDb(out));
  EXPECT_EQ(atFullScale, 0);
  EXPECT_LE(peakDb(out), AudioEngine::kOutputPeakDb + 1e-3);
  // The limiter holds the level, it does not silence it.
  EXPECT_GT(test::rms(out), 0.2);
}

// The meter reads the textbook figures: a 1 kHz sine at -20 dBFS on both channels is -20 LUFS,
// and a quarter-rate sine sampled 45 degrees off its crests peaks 3 dB above its samples.
TEST(LoudnessMeterTest, ReadsSineLoudnessAndInterSamplePeaks) {
  LoudnessMeter meter(kRate, 2);
  ASSERT_TRUE(meter.valid());
  meter.add(test::makeTone(1000.0, 5.0, kRate, 2, 0.1).data(), 5 * kRate);
  EXPECT_NEAR(meter.integratedLufs(), -20.0, 0.1);
  EXPECT_NEAR(meter.samplePeakDb(), -20.0, 0.05);

  LoudnessMeter quarter(kRate, 1);
  std::vector<float> wave(kRate);
  for (int i = 0; i < kRate; ++i)
    wave[i] = static_cast<float>(0.5 * std::sin(std::numbers::pi / 2 * i + std::numbers::pi / 4));
  quarter.add(wave.data(), wave.size());
  EXPECT_NEAR(quarter.samplePeakDb(), 20 * std::log10(0.5 * std::sqrt(0.5)), 0.05);
  EXPECT_NEAR(quarter.truePeakDb(), 20 * std::log10(0.5), 0.3);

  LoudnessMeter silence(kRate, 2);
  std::vector<float> zeros(2 * kRate, 0.0f);
  silence.add(zeros.data(), kRate);
  EXPECT_FALSE(std::isfinite(silence.integratedLufs()));
}

struct LimiterCase {
  const char* name;
  double gainDb;
  std::vector<float> (*make)();
};

std::vector<float> loudTone() {
  return test::makeTone(997.0, 3.0, kRate, 2, 0.9);
}
std::vector<float> interSamplePeaks() {
  std::vector<float> out(3 * kRate * 2);
  for (int i = 0; i < 3 * kRate; ++i)
    out[2 * i] = out[2 * i + 1] =
        static_cast<float>(0.7 * std::sin(std::numbers::pi / 2 * i + std::numbers::pi / 4));
  return out;
}
std::vector<float> bursts() {
  return hotMaster(3.0, 2);
}

// Whatever goes in (a steady tone, peaks between the samples, a full-scale master pushed up by
// 12 dB), true peaks come out at or under the ceiling, and the sound stays as loud as that
// allows.
TEST(TruePeakLimiterTest, KeepsTruePeaksUnderTheCeiling) {
  const LimiterCase cases[] = {
      {"loud tone +6 dB", 6.0, loudTone},
      {"inter-sample peaks +4 dB", 4.0, interSamplePeaks},
      {"full-scale master +12 dB", 12.0, bursts},
  };
  for (const LimiterCase& c : cases) {
    SCOPED_TRACE(c.name);
    TruePeakLimiter limiter(kRate, 2, {.ceilingDb = -1.5});
    limiter.setGainDb(c.gainDb);
    std::vector<float> sound = c.make();
    for (std::size_t at = 0; at < sound.size(); at += 2 * 1000) {
      const int frames = static_cast<int>(std::min<std::size_t>(1000, (sound.size() - at) / 2));
      limiter.process(sound.data() + at, frames);
    }
    LoudnessMeter meter(kRate, 2);
    meter.add(sound.data(), sound.size() / 2);
    EXPECT_LE(meter.truePeakDb(), -1.5 + 0.15);
    EXPECT_GT(meter.truePeakDb(), -2.5);  // limited, not turned down
    EXPECT_LT(limiter.deepestReductionDb(), -1.0);
  }
}

// Below the ceiling the limiter is a plain gain and a delay: nothing else changes.
TEST(TruePeakLimiterTest, QuietSoundPassesAsAGainAndADelay) {
  TruePeakLimiter limiter(kRate, 2);
  limiter.setGainDb(6.0);
  std::vector<float> in = test::makeTone(440.0, 1.0, kRate, 2, 0.1);
  std::vector<float> out = in;
  limiter.process(out.data(), kRate);
  const int delay = limiter.latencyFrames();
  const float gain = std::pow(10.0f, 6.0f / 20.0f);
  float worst = 0.0f;
  for (int i = delay; i < kRate; ++i)
    worst = std::max(worst, std::abs(out[2 * i] - in[2 * (i - delay)] * gain));
  EXPECT_LT(worst, 1e-5f);
  EXPECT_DOUBLE_EQ(limiter.deepestReductionDb(), 0.0);
}

}  // namespace
}  // namespace orbitone
