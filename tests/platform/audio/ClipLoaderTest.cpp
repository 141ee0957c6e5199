#include "platform/audio/ClipLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/FileUrl.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

using test::loadAndWait;

class ClipLoaderTest : public ::testing::Test {
 protected:
  test::TempDir dir{"cliploader"};
};

TEST_F(ClipLoaderTest, DecodesAnMp3ToItsExactLength) {
  const std::string path = dir.file("tone.mp3");
  ASSERT_TRUE(test::writeToneMp3(path, 1000.0, 1.5, 44100, 2));
  auto request = loadAndWait("file:///" + path, AudioType::MPEG);
  ASSERT_TRUE(request->done());
  ASSERT_EQ(request->error(), "");
  ASSERT_NE(request->clip(), nullptr);
  EXPECT_FLOAT_EQ(request->progress(), 1.0f);
  EXPECT_FALSE(request->httpError());
  const AudioClip& clip = *request->clip();
  // The clip is named after the file, without folder or extension.
  EXPECT_EQ(clip.name(), "tone");
  EXPECT_EQ(clip.channels(), 2);
  EXPECT_EQ(clip.frequency(), 44100);
  // Encoder delay and padding are trimmed: the clip holds exactly what was encoded.
  EXPECT_EQ(clip.frames(), 66150);
  EXPECT_NEAR(test::peakFrequency(test::channelOf(clip.interleaved(), 2, 1), 44100), 1000.0, 2.0);
}

// Two MP3s joined end to end, the second with other channels or another rate: the decoder's
// frames change format mid-stream, and the whole file still decodes, at one rate and layout.
TEST_F(ClipLoaderTest, AStreamThatChangesFormatMidWayDecodesWhole) {
  struct Case {
    const char* name;
    int secondRate, secondChannels;
  };
  // The first part is 44100 Hz stereo in both cases, and each case changes one property, so a
  // failure points at channels or at rate.
  for (const Case& c : {Case{"mono-after-stereo", 44100, 1}, Case{"slower-after", 22050, 2}}) {
    SCOPED_TRACE(c.name);
    const std::string first = dir.file("first.mp3"), second = dir.file("second.mp3");
    ASSERT_TRUE(test::writeToneMp3(first, 440.0, 0.5, 44100, 2));
    ASSERT_TRUE(test::writeToneMp3(second, 440.0, 0.5, c.secondRate, c.secondChannels));
    const std::string joined = dir.file(std::string(c.name) + ".mp3");
    {
      // The inner scope closes the stream, so that all bytes are on disk before the load opens the
      // file.
      std::ofstream out(joined, std::ios::binary);
      out << std::ifstream(first, std::ios::binary).rdbuf()
          << std::ifstream(second, std::ios::binary).rdbuf();
    }
    auto request = loadAndWait("file:///" + joined, AudioType::MPEG);
    ASSERT_EQ(request->error(), "");
    ASSERT_NE(request->clip(), nullptr);
    EXPECT_EQ(request->clip()->channels(), 2);
    // Both halves must keep their duration: 11025 frames at 22050 Hz have to become about 22050 at
    // 44100 Hz, or the second half would shrink to 0.25 s.
    EXPECT_NEAR(request->clip()->lengthSeconds(), 1.0, 0.1);
  }
}

TEST_F(ClipLoaderTest, ReachesFilesThroughEscapedAddresses) {
  // The space and the # need escaping in an address, as %20 and %23; a bare # would begin a
  // fragment and cut the name short.
  const std::string path = dir.file("my song #1.mp3");
  ASSERT_TRUE(test::writeToneMp3(path, 440.0, 0.5, 22050, 1));
  for (const std::string& url : {"file:///" + dir.path() + "/my%20song%20%231.mp3",
                                 "file://" + dir.path() + "/my%20song%20%231.mp3"}) {
    auto request = loadAndWait(url, AudioType::MPEG);
    EXPECT_EQ(request->error(), "") << url;
    ASSERT_NE(request->clip(), nullptr) << url;
    EXPECT_EQ(request->clip()->channels(), 1);
    EXPECT_EQ(request->clip()->frequency(), 22050);
  }
}

TEST_F(ClipLoaderTest, UnknownTypeReadsAnyFormat) {
  const std::string path = dir.file("tone.wav");
  ASSERT_TRUE(test::writeWav(path, test::makeTone(500.0, 0.25, 48000, 2), 2, 48000));
  auto request = loadAndWait("file://" + path, AudioType::Unknown);
  ASSERT_NE(request->clip(), nullptr) << request->error();
  // A wave file has no encoder padding, so the count is exact: 0.25 s at 48000 Hz is 12000 frames.
  EXPECT_EQ(request->clip()->frames(), 12000);
  EXPECT_EQ(request->clip()->frequency(), 48000);
}

// Every broken input ends the request with an error text and no clip.
TEST_F(ClipLoaderTest, BrokenFilesEndWithAnError) {
  // A case is added before its file is made, so cases.back() is the path to write. The first path
  // is deliberately never created.
  std::vector<std::pair<std::string, std::string>> cases;  // label, path
  cases.emplace_back("missing", dir.file("missing.mp3"));

  cases.emplace_back("empty", dir.file("empty.mp3"));
  // Opening the stream for output and closing it leaves a file of zero bytes.
  std::ofstream(cases.back().second).close();

  cases.emplace_back("garbage", dir.file("garbage.mp3"));
  {
    std::mt19937 random(7);
    std::ofstream out(cases.back().second, std::ios::binary);
    for (int i = 0; i < 200000; ++i) out.put(static_cast<char>(random() & 0xff));
  }

  // Sound audio of another kind: asking for MPEG must refuse it, though AudioType::Unknown reads a
  // wave file.
  cases.emplace_back("wav named .mp3", dir.file("wave.mp3"));
  ASSERT_TRUE(test::writeWav(cases.back().second, test::makeTone(1000.0, 1.0, 44100, 2), 2, 44100));

  cases.emplace_back("folder", dir.path());

  for (const auto& [label, path] : cases) {
    auto request = loadAndWait("file:///" + path, AudioType::MPEG);
    EXPECT_TRUE(request->done()) << label;
    EXPECT_NE(request->error(), "") << label;
    EXPECT_EQ(request->clip(), nullptr) << label;
    // Progress reaches 1 only with a clip, so a caller cannot take a failed load for a finished
    // one.
    EXPECT_LT(request->progress(), 1.0f) << label;
  }
}

// Paths with characters that mean something in an address reach their file, and a name that
// merely looks escaped ("song%20one.mp3") is not mistaken for another file beside it.
TEST_F(ClipLoaderTest, AddressesBuiltFromPathsReachExactlyThatFile) {
  // Each file has its own sample rate, which therefore tells which one was opened: 44100 for
  // "song%20one.mp3" would mean that the name had been unescaped to its neighbour.
  ASSERT_TRUE(test::writeToneMp3(dir.file("song%20one.mp3"), 1000.0, 0.25, 22050, 1));
  ASSERT_TRUE(test::writeToneMp3(dir.file("song one.mp3"), 1000.0, 0.5, 44100, 2));
  ASSERT_TRUE(test::writeToneMp3(dir.file("only%41 #?.mp3"), 1000.0, 0.25, 32000, 1));
  for (const auto& [name, rate] : std::vector<std::pair<std::string, int>>{
           {"song%20one.mp3", 22050}, {"song one.mp3", 44100}, {"only%41 #?.mp3", 32000}}) {
    // The bare path is tried too, and there the %20 and %41 must be taken literally.
    for (const std::string& address : {fileUrlFromPath(dir.file(name)), dir.file(name)}) {
      auto request = loadAndWait(address, AudioType::MPEG);
      ASSERT_NE(request->clip(), nullptr) << address << ": " << request->error();
      EXPECT_EQ(request->clip()->frequency(), rate) << address;
    }
  }
}

// A burst of requests decodes one file at a time per worker; cancelled ones still waiting are
// dropped without decoding, and the one kept still loads.
TEST_F(ClipLoaderTest, CancelledRequestsInABurstEndWithoutAClip) {
  const std::string path = dir.file("long.mp3");
  // Thirty seconds of audio keep a decode busy long enough for the cancel that follows to overtake
  // it.
  ASSERT_TRUE(test::writeToneMp3(path, 1000.0, 30.0, 22050, 1, 0.5, 64000));
  std::vector<std::shared_ptr<ClipLoadRequest>> burst;
  for (int i = 0; i < 16; ++i) {
    // Each new request cancels the one before it, so 15 of the 16 are cancelled and the last is
    // kept.
    if (!burst.empty()) burst.back()->cancel();
    burst.push_back(ClipLoader::load(fileUrlFromPath(path), AudioType::MPEG));
  }
  burst.back()->wait();
  ASSERT_NE(burst.back()->clip(), nullptr) << burst.back()->error();
  // Stops before the last request, the one that was kept. A cancelled request still has to finish,
  // or wait() would hang here.
  for (std::size_t i = 0; i + 1 < burst.size(); ++i) {
    burst[i]->wait();
    EXPECT_EQ(burst[i]->clip(), nullptr) << i;
    EXPECT_EQ(burst[i]->error(), "load cancelled") << i;
  }
}

TEST_F(ClipLoaderTest, OtherSchemesFailAtOnce) {
  // Uses load without waiting: the request must already be done when it is returned.
  auto request = ClipLoader::load("https://example.invalid/song.mp3", AudioType::MPEG);
  EXPECT_TRUE(request->done());
  EXPECT_NE(request->error(), "");
}

TEST_F(ClipLoaderTest, ReleasingALoadInFlightCancelsIt) {
  const std::string path = dir.file("long.mp3");
  ASSERT_TRUE(test::writeToneMp3(path, 1000.0, 60.0));
  auto request = ClipLoader::load("file:///" + path, AudioType::MPEG);
  request->release();
  // The request must be finished as soon as release() returns, with no wait in between.
  EXPECT_TRUE(request->done());
  // The decode may have ended before the release, in which case there is no error; with an error
  // there must be no clip.
  if (!request->error().empty()) {
    EXPECT_EQ(request->clip(), nullptr);
  }
}

// A long song is handed over to play as soon as its first sound decodes and is counted on: the
// request's end (the player cancels it once it took the clip) does not cut the count short, and
// the clip settles on the length and marks a count before playing would give.
TEST_F(ClipLoaderTest, ALongSongPlaysAtOnceAndSettlesOnItsExactLength) {
  const std::string path = dir.file("long.mp3");
  ASSERT_TRUE(test::writeToneMp3(path, 1000.0, 240.0, 44100, 2));
  const test::StreamSongsLongerThan streaming(5.0);
  const DecodeResult counted = decodeAudioFile(path, AudioType::MPEG, "long");
  ASSERT_TRUE(counted.clip && counted.clip->streamed());

  auto request = ClipLoader::load(path, AudioType::MPEG);
  request->wait();
  ASSERT_EQ(request->error(), "");
  ClipRef clip = request->clip();
  ASSERT_TRUE(clip && clip->streamed());
  EXPECT_FLOAT_EQ(request->progress(), 1.0f);
  request->cancel();
  for (int i = 0; i < 5000 && !clip->lengthKnown(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(clip->lengthKnown());
  EXPECT_EQ(clip->frames(), counted.clip->frames());
  EXPECT_EQ(clip->stream()->marks.size(), counted.clip->stream()->marks.size());
}

}  // namespace
}  // namespace orbitone
