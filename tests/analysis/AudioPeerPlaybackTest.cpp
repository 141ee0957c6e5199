// The analyser on a real source: a 1 kHz MP3 decoded by the real loader, played by the mixer in
// stepped frames. Bins are 24000 / 512 = 46.875 Hz wide at 48 kHz, so 1 kHz lies in bin 21:
// band 3 of the 8 (bins 14-29) and band 21 of the 64.
#include <gtest/gtest.h>

#include <cstdint>

#include "analysis/AudioPeer.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// Broadband noise played first, so every band has reached a highest value before the tone and
// the tone's own band is the one that stands out after normalisation.
ClipRef whiteNoise(double seconds, int sampleRate) {
  const auto frames = static_cast<std::size_t>(seconds * sampleRate);
  std::vector<float> samples(frames * 2);
  std::uint32_t state = 12345u;
  for (float& s : samples) {
    state = state * 1664525u + 1013904223u;
    s = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) - 0.5f;
  }
  return std::make_shared<AudioClip>("noise", 2, sampleRate, std::move(samples));
}

TEST(AudioPeerPlayback, A1kHzToneRaisesTheBandHoldingItAndNotTheOthers) {
  test::TempDir dir("peer");
  const std::string path = dir.file("tone.mp3");
  ASSERT_TRUE(test::writeToneMp3(path, 1000.0, 2.0, 44100, 2));
  auto request = test::loadAndWait("file:///" + path, AudioType::MPEG);
  ASSERT_NE(request->clip(), nullptr) << request->error();

  auto engine = AudioEngine::create(AudioEngine::Options{});
  ASSERT_NE(engine, nullptr);
  Runtime runtime;
  engine->attach(runtime);
  runtime.createObject("Listener")->add<AudioListener>();
  AudioSource* source = runtime.createObject("Source")->add<AudioSource>();
  AudioPeer* peer = runtime.createObject("Peer")->add<AudioPeer>();
  peer->_audioSource = source;

  source->setClip(whiteNoise(1.0, engine->sampleRate()));
  source->play();
  runtime.stepFrames(30, 1.0 / 60);
  for (int b = 0; b < kCoarseBands; ++b) EXPECT_GT(peer->_audioBand[b], 0.2f) << b;

  source->setClip(request->clip());
  source->play();
  runtime.stepFrames(30, 1.0 / 60);
  EXPECT_GT(peer->_audioBand[3], 0.9f);
  EXPECT_GT(peer->_audioBandBuffer[3], 0.9f);
  for (int b = 0; b < kCoarseBands; ++b)
    if (b != 3) {
      EXPECT_LT(peer->_audioBand[b], 0.05f) << b;
    }

  EXPECT_GT(peer->_audioBand64[21], 0.9f);
  for (int b = 0; b < kFineBands; ++b)
    if (b < 14 || b > 29) {
      EXPECT_LT(peer->_audioBand64[b], 0.05f) << b;
    }

  // Removing the clip freezes what the visuals see.
  const auto held = peer->_audioBand;
  source->setClip(nullptr);
  runtime.stepFrames(5, 1.0 / 60);
  EXPECT_EQ(peer->_audioBand, held);
}

}  // namespace
}  // namespace orbitone
