#include "analysis/AudioPeer.h"

#include <gtest/gtest.h>

#include "analysis/AudioPeerTan.h"
#include "analysis/FakeSpectrum.h"
#include "platform/core/Runtime.h"

namespace orbitone {
namespace {

using test::FakeSpectrum;

class AudioPeerFrames : public ::testing::Test {
 protected:
  AudioPeerFrames() {
    peer = runtime.createObject("Peer")->add<AudioPeer>();
    peer->_audioSource = &source;
  }
  void frame() { runtime.step(); }

  Runtime runtime;
  FakeSpectrum source;
  AudioPeer* peer = nullptr;
};

TEST_F(AudioPeerFrames, SilenceBeforeAnySoundLeavesEveryOutputAtZero) {
  frame();
  for (float v : peer->_audioBand) EXPECT_EQ(v, 0.0f);
  for (float v : peer->_audioBandBuffer64) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(peer->_Amplitude, 0.0f);
  EXPECT_EQ(peer->_AmplitudeBuffer, 0.0f);
}

TEST_F(AudioPeerFrames, FirstSoundNormalisesToOneAndLaterQuieterSoundStaysBelow) {
  source.setBoth(3, 0.5f);   // band 1, fine band 3
  source.setBoth(20, 0.5f);  // band 3, fine band 20
  // The first sound is its own highest value, so a raw level of 0.5 still normalises to 1.
  frame();
  EXPECT_FLOAT_EQ(peer->_audioBand[1], 1.0f);
  EXPECT_FLOAT_EQ(peer->_audioBand[3], 1.0f);
  EXPECT_EQ(peer->_audioBand[0], 0.0f);
  EXPECT_FLOAT_EQ(peer->_audioBand64[3], 1.0f);
  EXPECT_FLOAT_EQ(peer->_audioBand64[20], 1.0f);
  EXPECT_FLOAT_EQ(peer->_Amplitude, 1.0f);
  EXPECT_FLOAT_EQ(peer->_AmplitudeBuffer, 1.0f);

  source.setBoth(3, 0.25f);
  source.setBoth(20, 0.25f);
  // The highest values stay at the first frame's level, so the bands now read 0.25 / 0.5 = 0.5.
  frame();
  EXPECT_FLOAT_EQ(peer->_audioBand[1], 0.5f);
  // The buffer falls an eighth of the gap: (1 - 0.5) / 8 below 1.
  EXPECT_FLOAT_EQ(peer->_audioBandBuffer[1], 0.9375f);
  EXPECT_FLOAT_EQ(peer->_Amplitude, 0.5f);
  EXPECT_FLOAT_EQ(peer->_AmplitudeBuffer, 0.9375f);

  // A song change does not reset the highest values: the same quiet sound stays at half.
  source.silence();
  frame();
  source.setBoth(3, 0.25f);
  frame();
  EXPECT_FLOAT_EQ(peer->_audioBand[1], 0.5f);
}

// Following each song's loudness, both analysers start their highest values again when another
// clip comes on: the quiet song after a loud one reaches 1 in every band it sounds in, the 64
// bands and the amplitude included. The same clip playing on keeps them.
TEST_F(AudioPeerFrames, FollowingEachSongsLoudnessStartsTheHighestValuesAgainOnANewClip) {
  AudioPeerTan* tan = runtime.createObject("Tan")->add<AudioPeerTan>();
  tan->_audioSource = &source;
  peer->followSongLoudness = true;
  tan->followSongLoudness = true;
  source.setBoth(3, 1.0f);
  source.setBoth(20, 1.0f);
  frame();
  source.setBoth(3, 0.1f);
  source.setBoth(20, 0.1f);
  frame();
  EXPECT_FLOAT_EQ(peer->_audioBand[1], 0.1f);  // the same song: still against its loud start
  source.song = 2;
  frame();
  for (const auto* bands : {&peer->_audioBand, &tan->_audioBand}) {
    EXPECT_FLOAT_EQ((*bands)[1], 1.0f);
    EXPECT_FLOAT_EQ((*bands)[3], 1.0f);
  }
  EXPECT_FLOAT_EQ(peer->_audioBand64[20], 1.0f);
  EXPECT_FLOAT_EQ(tan->_audioBand64[3], 1.0f);
  EXPECT_FLOAT_EQ(peer->_Amplitude, 1.0f);
  EXPECT_FLOAT_EQ(tan->_Amplitude, 1.0f);
}

TEST_F(AudioPeerFrames, StereoAndLeftGiveTheSameNormalisedBandsForIdenticalChannels) {
  AudioPeer* leftPeer = runtime.createObject("LeftPeer")->add<AudioPeer>();
  leftPeer->_audioSource = &source;
  leftPeer->channel = AudioPeer::Left;
  // Stereo sums two equal channels, which doubles the raw values and their highest values alike,
  // so the factor cancels. The levels rise, fall and touch zero to compare the buffers in each of
  // those cases.
  const float levels[] = {0.8f, 0.3f, 0.5f, 0.0f, 0.1f};
  for (float level : levels) {
    source.setBoth(3, level);
    // Bin 400 lies in coarse band 7 and above the last fine band, so it adds nothing to the 64
    // bands.
    source.setBoth(400, level * 0.5f);
    frame();
    for (int b = 0; b < kCoarseBands; ++b) {
      EXPECT_FLOAT_EQ(peer->_audioBand[b], leftPeer->_audioBand[b]) << b;
      EXPECT_FLOAT_EQ(peer->_audioBandBuffer[b], leftPeer->_audioBandBuffer[b]) << b;
    }
    EXPECT_FLOAT_EQ(peer->_audioBand64[3], leftPeer->_audioBand64[3]);
  }
}

TEST_F(AudioPeerFrames, ChannelModesReadTheirOwnChannel) {
  peer->channel = AudioPeer::Right;
  source.left[3] = 1.0f;  // left only: Right mode hears nothing
  frame();
  EXPECT_EQ(peer->_audioBand[1], 0.0f);
  // Bin 100 lies in band 5, which covers bins 62 to 125.
  source.right[100] = 1.0f;
  frame();
  EXPECT_FLOAT_EQ(peer->_audioBand[5], 1.0f);
  EXPECT_EQ(peer->_audioBand[1], 0.0f);
}

TEST_F(AudioPeerFrames, AmplitudeBufferExceedsOneWhenOneGroupPeaksAfterAnother) {
  source.setBoth(3, 1.0f);
  frame();
  source.setBoth(3, 0.01f);   // band 1 nearly silent, its buffer still high
  source.setBoth(100, 1.0f);  // band 5 at its first peak
  // Band 1 falls to 0.01 but its buffer only to 1 - 0.99 / 8, about 0.876, while band 5 jumps to 1
  // in both. The buffered bands then add up to about 1.88 against 1.01 for the raw ones.
  frame();
  EXPECT_LE(peer->_Amplitude, 1.0f);
  EXPECT_GT(peer->_AmplitudeBuffer, 1.0f);
}

TEST_F(AudioPeerFrames, OutputsFreezeWhileTheSourceHasNoClip) {
  source.setBoth(3, 1.0f);
  frame();
  // A quieter second frame leaves the buffer above its band, so a fall that went on during the
  // freeze would show.
  source.setBoth(3, 0.5f);
  frame();
  const auto band = peer->_audioBand;
  const auto buffer = peer->_audioBandBuffer;
  const auto band64 = peer->_audioBand64;
  const float amplitude = peer->_AmplitudeBuffer;

  source.clip = false;
  // The bins are emptied so that an analyser still reading them would change its outputs.
  source.silence();
  const int readsBefore = source.reads;
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(source.reads, readsBefore);
  EXPECT_EQ(peer->_audioBand, band);
  EXPECT_EQ(peer->_audioBandBuffer, buffer);
  EXPECT_EQ(peer->_audioBand64, band64);
  EXPECT_EQ(peer->_AmplitudeBuffer, amplitude);

  // With the clip back the buffer resumes its fall from where it froze.
  source.clip = true;
  source.setBoth(3, 0.5f);
  frame();
  EXPECT_LT(peer->_audioBandBuffer[1], buffer[1]);
}

TEST_F(AudioPeerFrames, TheTangentVariantProducesTheSameOutputs) {
  AudioPeerTan* tan = runtime.createObject("Tan")->add<AudioPeerTan>();
  tan->_audioSource = &source;
  for (int f = 0; f < 12; ++f) {
    // Both patterns stay below 1 and differ by channel and by frame, so the bands rise and fall
    // over the 12 frames. Every seventh bin is set, from 0 to 511.
    for (int k = 0; k < kSpectrumBins; k += 7) {
      source.left[k] = static_cast<float>((k * 31 + f * 17) % 23) / 23.0f;
      source.right[k] = static_cast<float>((k * 13 + f * 5) % 19) / 19.0f;
    }
    frame();
    // The comparison is exact, with no tolerance: the two variants may not differ even in
    // rounding.
    EXPECT_EQ(tan->_audioBand, peer->_audioBand);
    EXPECT_EQ(tan->_audioBandBuffer, peer->_audioBandBuffer);
    EXPECT_EQ(tan->_audioBand64, peer->_audioBand64);
    EXPECT_EQ(tan->_audioBandBuffer64, peer->_audioBandBuffer64);
    EXPECT_EQ(tan->_Amplitude, peer->_Amplitude);
    EXPECT_EQ(tan->_AmplitudeBuffer, peer->_AmplitudeBuffer);
  }
}

}  // namespace
}  // namespace orbitone
