/*
 * Records known samples to WAV files and checks what lands on disk. The first test compares header
 * and samples byte by byte; the second covers channel mapping and rate conversion, decoding the
 * converted file to measure its length and pitch. Both go through the fixture's record(), which
 * feeds, finishes and waits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "RecordingWait.h"
#include "SignalFixtures.h"
#include "platform/media/WaveRecorder.h"
#include "support/MediaProbe.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// A file that cannot be opened gives an empty vector, which the size checks then catch.
std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The bytes are little-endian. The top byte is cast to unsigned before the shift, since 24 places
// could push it into the sign bit of an int. The caller must make sure that at + 3 is in range.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The cast restores the sign: bytes 01 C0 give 0xC001, or 49153, which becomes -16383.
std::int16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
}

class WaveRecorderTest : public ::testing::Test {
 protected:
  test::DataDirScope data;

  // Hands everything over as one block at time 0. Ten stereo samples are five sample frames.
  // EXPECT is used because ASSERT cannot return from a function with a result.
  std::string record(WaveRecorder& recorder, const std::vector<float>& interleaved, int channels) {
    recorder.addAudio(interleaved.data(), static_cast<int>(interleaved.size() / channels), channels,
                      0.0);
    auto result = recorder.finish();
    EXPECT_TRUE(test::waitFor(result));
    EXPECT_TRUE(result->succeeded()) << result->error();
    return result->path();
  }
};

TEST_F(WaveRecorderTest, WritesTheHeaderAndSamplesExactly) {
  WaveRecorder recorder(48000, 2);
  // Truncation toward zero on both signs, full scale, and overshoot clamped.
  const std::vector<float> samples = {0.5f,      -0.5f, 1.0f,  -1.0f, 0.00002f,
                                      -0.99999f, 1.5f,  -2.0f, 0.25f, -0.25f};
  const std::string path = record(recorder, samples, 2);
  EXPECT_EQ(path, recorder.path());
  EXPECT_NE(path.find("/recording_"), std::string::npos);
  EXPECT_EQ(path.substr(path.size() - 4), ".wav");

  const auto bytes = readBytes(path);
  // Ten samples of two bytes after a 44-byte header make 64 bytes. This is an ASSERT because the
  // reads below index up to that size.
  ASSERT_EQ(bytes.size(), 44u + samples.size() * 2);
  EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
  // The RIFF size leaves out the first eight bytes of the file: 64 - 8 = 56.
  EXPECT_EQ(le32(bytes, 4), 36u + samples.size() * 2);
  EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(le32(bytes, 16), 16u);
  EXPECT_EQ(le16(bytes, 20), 1);  // PCM
  EXPECT_EQ(le16(bytes, 22), 2);
  EXPECT_EQ(le32(bytes, 24), 48000u);
  EXPECT_EQ(le32(bytes, 28), 48000u * 4);
  EXPECT_EQ(le16(bytes, 32), 4);
  EXPECT_EQ(le16(bytes, 34), 16);
  EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
  EXPECT_EQ(le32(bytes, 40), samples.size() * 2);

  // Samples are scaled by 32767 and cut toward zero: 0.5 gives 16383.5 and so 16383, while
  // -0.99999 gives about -32766.67 and so -32766. Clamping to -1 makes -32767 the lowest value
  // here.
  const std::vector<std::int16_t> expected = {16383,  -16383, 32767,  -32767, 0,
                                              -32766, 32767,  -32767, 8191,   -8191};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(le16(bytes, 44 + 2 * i), expected[i]) << "sample " << i;
}

TEST_F(WaveRecorderTest, MapsTheMixToTheFilesChannelsAndRate) {
  // A mono block into a stereo file is copied to both sides.
  {
    WaveRecorder recorder(44100, 2);
    const auto bytes = readBytes(record(recorder, {0.5f, -0.25f}, 1));
    // Two mono samples become two stereo frames, or four 16-bit values.
    ASSERT_EQ(bytes.size(), 44u + 8);
    EXPECT_EQ(le16(bytes, 44), 16383);
    EXPECT_EQ(le16(bytes, 46), 16383);
    EXPECT_EQ(le16(bytes, 48), -8191);
    EXPECT_EQ(le16(bytes, 50), -8191);
  }
  // A 48 kHz mix recorded at the clip's 44.1 kHz keeps its length and pitch.
  {
    WaveRecorder recorder(44100, 2);
    recorder.setAudioSourceRate(48000);
    std::vector<float> tone;
    test::fillTone(tone, 48000, 2, 48000, 0, {1000.0, 1000.0}, 0.5f);
    const std::string path = record(recorder, tone, 2);
    int channels = 0, rate = 0;
    const auto decoded = test::decodeAudio(path, &channels, &rate);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(channels, 2);
    // One second in must be one second out, about 44100 sample frames; the margin of 64 leaves
    // room for the resampler's edges.
    EXPECT_NEAR(static_cast<double>(decoded.size()) / 2, 44100.0, 64.0);
    // Skips 512 sample frames at each end, where the resampler may not have settled. A wrong pitch
    // would move the power away from 1000 Hz and lower the share.
    EXPECT_GT(test::matchTone(decoded, 2, 0, rate, 1000.0, 512).powerShare, 0.99);
  }
}

}  // namespace
}  // namespace orbitone
