// Files FFmpeg refuses but another Debian decoder reads play through that decoder, behind the
// same decode: an Ogg Vorbis file of 64 modes (libvorbisfile) and a MATLAB 5 sound file
// (libsndfile). Opus has no such file at hand, so its decoder is reached by asking for the
// fallback directly.
#include <gtest/gtest.h>
#include <sndfile.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioProbe.h"
#include "platform/audio/ClipStreamReader.h"
#include "platform/audio/FallbackDecode.h"
#include "support/AudioEncode.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"
#include "support/VorbisModes.h"

namespace orbitone {
namespace {

constexpr int kRate = 44100;

bool ffmpegReads(const std::string& path) {
  const int level = av_log_get_level();
  av_log_set_level(AV_LOG_QUIET);
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
    av_log_set_level(level);
    return false;
  }
  const bool found = avformat_find_stream_info(format, nullptr) >= 0 &&
                     av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
  avformat_close_input(&format);
  av_log_set_level(level);
  return found;
}

bool writeMatlabSound(const std::string& path, const std::vector<float>& interleaved) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_MAT5 | SF_FORMAT_PCM_16;
  SNDFILE* sound = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!sound) return false;
  const auto frames = static_cast<sf_count_t>(interleaved.size() / 2);
  const bool written = sf_writef_float(sound, interleaved.data(), frames) == frames;
  sf_close(sound);
  return written;
}

class FallbackDecodeTest : public ::testing::Test {
 protected:
  std::string vorbisOfManyModes(const std::vector<float>& samples) {
    const std::string plain = dir.file("plain.ogg");
    const std::string path = dir.file("modes.ogg");
    EXPECT_TRUE(test::writeEncoded(plain, "ogg", "libvorbis", samples, 2, kRate, 0, {}, 5));
    EXPECT_TRUE(ffmpegReads(plain));
    EXPECT_TRUE(test::rewriteVorbisWithModes(plain, path));
    return path;
  }
  std::string matlabSound(const std::vector<float>& samples) {
    const std::string path = dir.file("sound.mat");
    EXPECT_TRUE(writeMatlabSound(path, samples));
    return path;
  }

  test::TempDir dir{"fallback"};
};

TEST_F(FallbackDecodeTest, FilesFFmpegRefusesPlayThroughTheDecoderThatReadsThem) {
  const std::vector<float> tone = test::makeTone(1000.0, 3.0, kRate, 2);
  for (const std::string& path : {vorbisOfManyModes(tone), matlabSound(tone)}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(ffmpegReads(path));
    // The check before import and render lets it in, as the player plays it.
    EXPECT_TRUE(probeAudioFile(path, audioTypeForName(path)).readable);
    const DecodeResult result = decodeAudioFile(path, audioTypeForName(path), "song");
    ASSERT_NE(result.clip, nullptr) << result.error;
    EXPECT_EQ(result.warning, "");
    EXPECT_EQ(result.clip->channels(), 2);
    EXPECT_EQ(result.clip->frequency(), kRate);
    EXPECT_NEAR(result.clip->lengthSeconds(), 3.0, 0.01);
    for (int channel : {0, 1})
      EXPECT_NEAR(
          test::peakFrequency(test::channelOf(result.clip->interleaved(), 2, channel), kRate),
          1000.0, 3.0);
  }
}

// A long song read by a fallback decoder streams: read from anywhere it gives exactly what the
// whole decode holds.
TEST_F(FallbackDecodeTest, ALongSongReadByAFallbackStreamsLikeTheWholeDecode) {
  const std::vector<float> sweep = test::makeSweep(12.0, kRate, 2);
  const std::string opus = dir.file("sweep.opus");
  ASSERT_TRUE(
      test::writeEncoded(opus, "ogg", "libopus", test::makeSweep(12.0, 48000, 2), 2, 48000));
  for (const std::string& path : {vorbisOfManyModes(sweep), matlabSound(sweep), opus}) {
    SCOPED_TRACE(path);
    const std::optional<DecodeResult> whole =
        decodeWithFallback(path, AudioType::Unknown, "song", nullptr, nullptr);
    ASSERT_TRUE(whole && whole->clip);
    ASSERT_FALSE(whole->clip->streamed());
    test::StreamSongsLongerThan streaming(5.0);
    const std::optional<DecodeResult> streamed =
        decodeWithFallback(path, AudioType::Unknown, "song", nullptr, nullptr);
    ASSERT_TRUE(streamed && streamed->clip);
    const AudioClip& clip = *streamed->clip;
    ASSERT_TRUE(clip.streamed());
    EXPECT_TRUE(clip.interleaved().empty());
    EXPECT_EQ(clip.frames(), whole->clip->frames());
    EXPECT_EQ(clip.frequency(), whole->clip->frequency());
    EXPECT_NEAR(clip.lengthSeconds(), 12.0, 0.02);

    const std::int64_t frames = clip.frames();
    ClipStreamReader reader(clip);
    std::vector<float> got(4096 * 2);
    for (std::int64_t at :
         {frames / 2, std::int64_t{0}, std::int64_t{4097}, frames - 1000, frames / 3 + 11}) {
      SCOPED_TRACE(at);
      ASSERT_TRUE(reader.seek(at)) << reader.error();
      EXPECT_EQ(reader.position(), at);
      const int n = reader.read(got.data(), 4096);
      ASSERT_EQ(n, static_cast<int>(std::min<std::int64_t>(4096, frames - at))) << reader.error();
      float worst = 0.0f;
      for (int i = 0; i < n * 2; ++i)
        worst = std::max(worst, std::abs(got[i] - whole->clip->interleaved()[at * 2 + i]));
      // Vorbis and PCM land on the exact sample; an Opus decoder primed by 80 ms before the
      // frame (libopusfile's seek) comes close but not bit for bit.
      EXPECT_LE(worst, path == opus ? 0.1f : 0.0f);
    }
    ASSERT_TRUE(reader.seek(frames - 3000));
    std::int64_t total = 0;
    while (const int n = reader.read(got.data(), 1000)) total += n;
    EXPECT_EQ(total, 3000);
  }
}

// No fallback turns a refusal into another: a file no decoder reads keeps FFmpeg's reason.
TEST_F(FallbackDecodeTest, AFileNoDecoderReadsKeepsItsReason) {
  std::string bytes = "OggS";
  bytes += std::string(5000, 'q');
  const std::string path = dir.file("broken.ogg");
  std::ofstream(path, std::ios::binary) << bytes;
  const DecodeResult result = decodeAudioFile(path, AudioType::Unknown, "song");
  EXPECT_EQ(result.clip, nullptr);
  EXPECT_EQ(result.error, "broken.ogg is not an audio file");
}

}  // namespace
}  // namespace orbitone
