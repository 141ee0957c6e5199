/*
 * Checks the spectrum in two stages: the analyzer alone, fed with computed sines, and then
 * AudioSource::readSpectrum on a source playing through a real engine. Tones are mostly placed on
 * exact bin centres, so the strongest bin and its height can be predicted. The source tests also
 * check that volume, channel choice, clip rate, pitch and play state show up in the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SpectrumAnalyzer.h"
#include "support/AudioFixtures.h"

namespace orbitone {
namespace {

constexpr int kRate = 48000;
constexpr double kBinHz = kRate / 1024.0;  // 46.875 Hz

// On a tie the first bin wins, so an all-zero spectrum gives 0; silence is therefore tested by the
// largest value instead.
int strongestBin(const std::vector<float>& bins) {
  return static_cast<int>(std::max_element(bins.begin(), bins.end()) - bins.begin());
}

TEST(SpectrumAnalyzerTest, AFullScaleSineAtABinCentreReadsOne) {
  SpectrumAnalyzer analyzer;
  for (const int bin : {5, 64, 300}) {
    // The sine makes a whole number of cycles in 1024 samples, which puts it exactly on a bin
    // centre: bin 64 is 3000 Hz at 48000.
    for (int i = 0; i < SpectrumAnalyzer::kWindowSize; ++i)
      analyzer.input()[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * bin * i / 1024.0));
    std::vector<float> out(512);
    analyzer.compute(out.data(), 512);
    EXPECT_EQ(strongestBin(out), bin);
    EXPECT_NEAR(out[bin], 1.0f, 0.01f) << bin;
    // Blackman-Harris keeps leakage far below the peak a few bins away.
    EXPECT_LT(out[bin + 6], 1e-4f) << bin;
  }
}

// The spectrum of a source as it plays through the real mixer.
class SourceSpectrumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = AudioEngine::create(AudioEngine::Options{kRate, 2, true});
    engine->attach(runtime);
    runtime.createObject("Listener")->add<AudioListener>();
    source = runtime.createObject("Source")->add<AudioSource>();
    // Magnitudes are not negative, so -1 would show up any bins a read failed to write.
    bins.assign(512, -1.0f);
  }
  void play(const std::vector<float>& interleaved, int channels, int rate) {
    source->setClip(std::make_shared<AudioClip>("tone", channels, rate, interleaved));
    source->play();
    // 10 steps of 1/60 s give 8000 output frames, far more than the 1024 one spectrum spans.
    runtime.stepFrames(10);
  }

  std::shared_ptr<AudioEngine> engine;
  Runtime runtime;
  AudioSource* source = nullptr;
  std::vector<float> bins;
};

TEST_F(SourceSpectrumTest, ReadsThePlayingClipAtItsVolume) {
  // Bin 32 is 1500 Hz. At amplitude 1 and full volume the peak should read 1.
  play(test::makeTone(32 * kBinHz, 2.0, kRate, 1, 1.0), 1, kRate);
  source->readSpectrum(bins.data(), 512, 0);
  EXPECT_EQ(strongestBin(bins), 32);
  EXPECT_NEAR(bins[32], 1.0f, 0.02f);
  // No step follows, so the new volume must take effect at the read itself.
  source->setVolume(0.25f);
  source->readSpectrum(bins.data(), 512, 1);  // a mono clip reads the same on both channels
  EXPECT_NEAR(bins[32], 0.25f, 0.01f);
}

TEST_F(SourceSpectrumTest, SeparatesTheChannelsOfAStereoClip) {
  const auto left = test::makeTone(20 * kBinHz, 2.0, kRate, 1, 0.5);
  const auto right = test::makeTone(80 * kBinHz, 2.0, kRate, 1, 0.5);
  std::vector<float> stereo(left.size() * 2);
  for (std::size_t i = 0; i < left.size(); ++i) {
    stereo[2 * i] = left[i];
    stereo[2 * i + 1] = right[i];
  }
  play(stereo, 2, kRate);
  source->readSpectrum(bins.data(), 512, 0);
  // Each side has its own tone, 937.5 Hz left and 3750 Hz right, so swapped or mixed channels
  // would move the peak.
  EXPECT_EQ(strongestBin(bins), 20);
  source->readSpectrum(bins.data(), 512, 1);
  EXPECT_EQ(strongestBin(bins), 80);
}

// Resampled to the output rate as the mixer plays it: clip rate and pitch both move the peak.
TEST_F(SourceSpectrumTest, FollowsResamplingAndPitch) {
  play(test::makeTone(1000.0, 3.0, 22050, 2, 0.5), 2, 22050);
  source->readSpectrum(bins.data(), 512, 0);
  // 1000 Hz falls between bins, at 21.3, so the peak may be off by up to one bin width.
  EXPECT_NEAR(strongestBin(bins) * kBinHz, 1000.0, kBinHz);
  source->setPitch(1.5f);
  // Two steps give 1600 frames, enough to fill the 1024 with audio played at the new pitch.
  runtime.stepFrames(2);
  source->readSpectrum(bins.data(), 512, 0);
  EXPECT_NEAR(strongestBin(bins) * kBinHz, 1500.0, kBinHz);
}

TEST_F(SourceSpectrumTest, IsSilentUnlessPlaying) {
  play(test::makeTone(1000.0, 0.5, kRate, 2, 0.5), 2, kRate);
  // About 1/6 of the half-second clip has been played, a third of its length, so the silence comes
  // from the pause and not from the clip's end.
  source->pause();
  source->readSpectrum(bins.data(), 512, 0);
  EXPECT_EQ(*std::max_element(bins.begin(), bins.end()), 0.0f);
  source->resume();
  source->readSpectrum(bins.data(), 512, 0);
  EXPECT_GT(*std::max_element(bins.begin(), bins.end()), 0.1f);
  runtime.stepFrames(60);  // past the end
  source->readSpectrum(bins.data(), 512, 0);
  EXPECT_EQ(*std::max_element(bins.begin(), bins.end()), 0.0f);
}

}  // namespace
}  // namespace orbitone
