#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/ClipStreamReader.h"
#include "platform/audio/SongFile.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// A 20-second sweep, as MP3 (at a low and a usual bit rate: a low one borrows bytes from more
// frames back) and as WAV, loaded whole and streamed: the streamed clip must give the same
// samples from anywhere in it.
class ClipStreamTest : public ::testing::Test {
 protected:
  static constexpr int kRate = 44100;

  struct Loaded {
    ClipRef whole, streamed;
  };

  // Decodes the same file twice, and the order matters: the whole decode must come before the
  // streaming object exists. That object is a local, so its 5-second threshold ends when load
  // returns. The test files run 12 or 20 seconds, well past it. Failures here are EXPECTs, so
  // callers must still check the clips before using them.
  Loaded load(const std::string& path, AudioType type) {
    Loaded loaded;
    DecodeResult whole = decodeAudioFile(path, type, "song");
    EXPECT_EQ(whole.error, "");
    loaded.whole = whole.clip;
    test::StreamSongsLongerThan streaming(5.0);
    DecodeResult streamed = decodeAudioFile(path, type, "song");
    EXPECT_EQ(streamed.error, "");
    // Streaming must not add or lose a warning compared with the whole decode.
    EXPECT_EQ(streamed.warning, whole.warning);
    loaded.streamed = streamed.clip;
    return loaded;
  }

  test::TempDir dir{"clipstream"};
};

TEST_F(ClipStreamTest, AStreamedClipHoldsNoSamplesAndReadsLikeTheWholeOneFromAnyFrame) {
  const std::vector<float> sweep = test::makeSweep(20.0, kRate, 2);
  struct Case {
    const char* name;
    AudioType type;
    int bitRate;  // 0: WAV
  };
  for (const Case& c :
       {Case{"low.mp3", AudioType::MPEG, 32000}, Case{"usual.mp3", AudioType::MPEG, 192000},
        Case{"pcm.wav", AudioType::WAV, 0}}) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    // A bit rate of 0 picks the WAV writer, which takes no bit rate.
    ASSERT_TRUE(c.bitRate ? test::writeMp3(path, sweep, 2, kRate, c.bitRate)
                          : test::writeWav(path, sweep, 2, kRate));
    const Loaded clips = load(path, c.type);
    ASSERT_NE(clips.whole, nullptr);
    ASSERT_NE(clips.streamed, nullptr);
    const AudioClip& whole = *clips.whole;
    const AudioClip& streamed = *clips.streamed;
    ASSERT_FALSE(whole.streamed());
    ASSERT_TRUE(streamed.streamed());
    EXPECT_TRUE(streamed.interleaved().empty());
    EXPECT_EQ(streamed.frames(), whole.frames());
    EXPECT_EQ(streamed.channels(), 2);
    EXPECT_EQ(streamed.frequency(), kRate);
    EXPECT_DOUBLE_EQ(streamed.lengthSeconds(), whole.lengthSeconds());
    // Also guards the marks[5] lookup below.
    ASSERT_GT(streamed.stream()->marks.size(), 10u);

    const std::int64_t frames = whole.frames();
    const std::int64_t markFrame = streamed.stream()->marks[5].frame;
    // One reader serves the whole list of seeks, so each jump starts from the state the previous
    // read left behind. A fresh reader per position would not show samples left over from an
    // earlier place.
    ClipStreamReader reader(streamed);
    std::vector<float> got(4096 * 2);
    // Backwards and forwards, onto a mark, just either side of one, near the start and the end.
    for (std::int64_t at :
         {frames / 2, std::int64_t{0}, std::int64_t{1}, markFrame, markFrame - 1, markFrame + 1,
          frames / 3 + 4097, frames - 1000, std::int64_t{77}, frames / 2 + 10}) {
      SCOPED_TRACE(at);
      ASSERT_TRUE(reader.seek(at)) << reader.error();
      EXPECT_EQ(reader.position(), at);
      const int n = reader.read(got.data(), 4096);
      // A read is cut short only by the clip's end: at frames - 1000 it must return 1000,
      // elsewhere the full 4096.
      ASSERT_EQ(n, static_cast<int>(std::min<std::int64_t>(4096, frames - at)));
      // Positions count frames while the buffer holds interleaved stereo, so frame 77 starts at
      // float 154.
      const float* want = whole.interleaved().data() + at * 2;
      float worst = 0.0f;
      for (int i = 0; i < n * 2; ++i) worst = std::max(worst, std::abs(got[i] - want[i]));
      // Exact equality is intended, for MP3 too: decoding from a mark must reproduce the whole
      // decode bit for bit, with no tolerance for a decoder still settling.
      EXPECT_EQ(worst, 0.0f);
    }
    // Read on to the end: nothing past the clip's length, nothing after it.
    ASSERT_TRUE(reader.seek(frames - 5000));
    // 5000 frames in reads of 1500 come as 1500, 1500, 1500 and 500; the next read returns 0,
    // which ends the loop.
    std::int64_t total = 0;
    while (const int n = reader.read(got.data(), 1500)) total += n;
    EXPECT_EQ(total, 5000);
    EXPECT_EQ(reader.position(), frames);
    // Seeking past the end is not an error; the read after it just returns nothing.
    EXPECT_TRUE(reader.seek(frames + 10));
    EXPECT_EQ(reader.read(got.data(), 10), 0);
  }
}

TEST_F(ClipStreamTest, ReadStraightThroughItMatchesTheWholeDecode) {
  const std::string path = dir.file("song.mp3");
  ASSERT_TRUE(test::writeMp3(path, test::makeSweep(12.0, kRate, 2), 2, kRate));
  const Loaded clips = load(path, AudioType::MPEG);
  ASSERT_TRUE(clips.streamed && clips.streamed->streamed());
  ClipStreamReader reader(*clips.streamed);
  std::vector<float> all;
  std::vector<float> block(3000 * 2);
  // No seek comes first, so a new reader must start at frame 0. The last block may be short, hence
  // n * 2 floats are appended rather than the whole block.
  while (const int n = reader.read(block.data(), 3000))
    all.insert(all.end(), block.begin(), block.begin() + n * 2);
  EXPECT_EQ(all, clips.whole->interleaved());
}

// Two MP3s joined, the first at a high bit rate and the second at a low one: the file's
// length, guessed from its start, is about half what it holds. The decode turns to counting
// once it has decoded past the threshold.
TEST_F(ClipStreamTest, AFileLongerThanItsHeaderSaysIsStreamedOnceItProvesLong) {
  const std::string first = dir.file("first.mp3"), second = dir.file("second.mp3");
  // At 320 kbit/s 8 seconds take about 320000 bytes, at 32 kbit/s about 32000. Judged at the first
  // rate, 352000 bytes look like 8.8 seconds, though the file plays for about 16. The 12-second
  // threshold below lies between the two.
  ASSERT_TRUE(test::writeMp3(first, test::makeSweep(8.0, kRate, 2), 2, kRate, 320000));
  ASSERT_TRUE(test::writeMp3(second, test::makeSweep(8.0, kRate, 2, 300.0), 2, kRate, 32000));
  const std::string joined = dir.file("joined.mp3");
  {
    // The inner scope closes the stream, so the joined bytes are flushed before the file is
    // decoded.
    std::ofstream out(joined, std::ios::binary);
    out << std::ifstream(first, std::ios::binary).rdbuf()
        << std::ifstream(second, std::ios::binary).rdbuf();
  }
  // Decoded before the threshold is set, so this copy is the reference.
  const DecodeResult whole = decodeAudioFile(joined, AudioType::MPEG, "joined");
  ASSERT_TRUE(whole.clip);
  ASSERT_GT(whole.clip->lengthSeconds(), 15.5);
  test::StreamSongsLongerThan streaming(12.0);
  const DecodeResult streamed = decodeAudioFile(joined, AudioType::MPEG, "joined");
  ASSERT_TRUE(streamed.clip);
  ASSERT_TRUE(streamed.clip->streamed());
  EXPECT_EQ(streamed.clip->frames(), whole.clip->frames());
  ClipStreamReader reader(*streamed.clip);
  std::vector<float> got(2048 * 2);
  // Near the end, then back into the first MP3 at half a second, then into the second at 10
  // seconds, past the join at about 8. The first position leaves 3000 frames, enough for a full
  // read of 2048.
  for (std::int64_t at :
       {whole.clip->frames() - 3000, std::int64_t{kRate / 2}, std::int64_t{10 * kRate}}) {
    SCOPED_TRACE(at);
    ASSERT_TRUE(reader.seek(at));
    ASSERT_EQ(reader.read(got.data(), 2048), 2048);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.clip->interleaved().begin() + at * 2));
  }
}

// Reading a song as it plays counts as finding sound: a file far larger than the bound on
// reading without sound plays to its end.
TEST_F(ClipStreamTest, ASongLargerThanTheReadBoundWithoutSoundPlaysToItsEnd) {
  const std::string path = dir.file("long.wav");
  const double seconds = 1.2 * static_cast<double>(SongFile::kReadWithoutSoundLimit) / (kRate * 4);
  ASSERT_TRUE(test::writeWav(path, test::makeTone(440.0, seconds, kRate, 2), 2, kRate));
  const Loaded clips = load(path, AudioType::WAV);
  ASSERT_TRUE(clips.streamed && clips.streamed->streamed());
  ClipStreamReader reader(*clips.streamed);
  std::vector<float> block(8192 * 2);
  std::int64_t total = 0;
  while (const int n = reader.read(block.data(), 8192)) total += n;
  EXPECT_EQ(total, clips.whole->frames()) << reader.error();
}

TEST_F(ClipStreamTest, AFileThatChangedSinceItWasCountedReadsWhatItHoldsWithoutFailing) {
  const std::string path = dir.file("song.mp3");
  ASSERT_TRUE(test::writeMp3(path, test::makeSweep(12.0, kRate, 2), 2, kRate));
  const Loaded clips = load(path, AudioType::MPEG);
  ASSERT_TRUE(clips.streamed && clips.streamed->streamed());
  // The clip still claims about 12 seconds, but the file now holds about 3.
  ASSERT_TRUE(test::writeMp3(path, test::makeSweep(3.0, kRate, 2), 2, kRate));
  ClipStreamReader reader(*clips.streamed);
  std::vector<float> block(4096 * 2);
  // The middle of the old length, about 6 seconds, lies beyond the new file's end. The seek's own
  // result is left unchecked; what counts is that the read returns 0.
  reader.seek(clips.streamed->frames() / 2);
  EXPECT_EQ(reader.read(block.data(), 4096), 0);
  std::filesystem::remove(path);
  // With the file gone the seek itself must fail and leave a message, and a read after the failed
  // seek still returns 0.
  EXPECT_FALSE(reader.seek(0));
  EXPECT_NE(reader.error(), "");
  EXPECT_EQ(reader.read(block.data(), 4096), 0);
}

}  // namespace
}  // namespace orbitone
