// End to end: generated frames and tones through the real encoders, read back with libavformat.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "RecordingWait.h"
#include "SignalFixtures.h"
#include "platform/media/MovieRecorder.h"
#include "platform/storage/DataFolders.h"
#include "support/MediaProbe.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

using test::ProbedFile;

struct Feed {
  int width, height;
  double fps;
  int sampleRate, channels;
  double seconds;
  int sourceRate = 0;  // 0: the recording's own rate
};

// Feeds the recorder as a frame loop would: each frame, the sound rendered up to it, then the
// picture stamped with the frame's time.
void feed(Recorder& recorder, const Feed& f) {
  const int sourceRate = f.sourceRate ? f.sourceRate : f.sampleRate;
  recorder.setAudioSourceRate(sourceRate);
  std::vector<std::uint8_t> rgba;
  std::vector<float> block;
  std::int64_t audioFrames = 0;
  const int frames = static_cast<int>(std::lround(f.seconds * f.fps));
  for (int i = 0; i < frames; ++i) {
    const auto audioUntil = static_cast<std::int64_t>(std::llround((i + 1) / f.fps * sourceRate));
    while (audioFrames < audioUntil) {
      const int n = static_cast<int>(std::min<std::int64_t>(512, audioUntil - audioFrames));
      test::fillTone(block, n, f.channels, sourceRate, audioFrames, {440.0, 660.0}, 0.5f);
      recorder.addAudio(block.data(), n, f.channels, audioFrames / double(sourceRate));
      audioFrames += n;
    }
    test::paintFrame(rgba, f.width, f.height, i);
    recorder.addFrame(rgba.data(), f.width * 4, i / f.fps);
  }
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// "recording_yyyy_MM_dd_HH_mm_ss_fff.mp4"
bool isRecordingName(const std::string& name) {
  const std::string shape = "recording_####_##_##_##_##_##_###.mp4";
  if (name.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i)
    if (shape[i] == '#' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != shape[i])
      return false;
  return true;
}

class MovieRecorderTest : public ::testing::Test {
 protected:
  test::DataDirScope data;
};

TEST_F(MovieRecorderTest, RecordsH264AndAacTracksThatMatchWhatWasFed) {
  MovieRecorder recorder(320, 240, 24.0f, 44100, 2, 1000000, 2, 128000);
  feed(recorder, {320, 240, 24.0, 44100, 2, 3.0});
  EXPECT_EQ(recorder.droppedFrames(), 0);
  auto result = recorder.finish();
  ASSERT_TRUE(test::waitFor(result));
  ASSERT_TRUE(result->succeeded()) << result->error();

  // Named by the recorder, in the persistent data folder, and the full path is what arrives.
  EXPECT_EQ(result->path(), recorder.path());
  EXPECT_EQ(std::filesystem::path(result->path()).parent_path(), data.path());
  EXPECT_TRUE(isRecordingName(std::filesystem::path(result->path()).filename().string()))
      << result->path();
  EXPECT_EQ(std::filesystem::directory_iterator(data.path())->path(), result->path())
      << "no leftovers beside the recording";

  // A finished file is a plain MP4 with its index in front, not the fragments written meanwhile.
  const std::string bytes = readFile(result->path());
  EXPECT_EQ(bytes.find("moof"), std::string::npos);
  EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));

  const ProbedFile file = test::probeMedia(result->path());
  ASSERT_TRUE(file.opened) << file.error;
  const auto* video = file.find("h264");
  const auto* audio = file.find("aac");
  ASSERT_TRUE(video && audio);
  EXPECT_EQ(video->width, 320);
  EXPECT_EQ(video->height, 240);
  EXPECT_NEAR(video->frameRate, 24.0, 0.01);
  EXPECT_EQ(video->packets, 72);
  EXPECT_NEAR(video->durationSeconds, 3.0, 1.0 / 24);
  EXPECT_EQ(audio->sampleRate, 44100);
  EXPECT_EQ(audio->channels, 2);
  EXPECT_NEAR(audio->durationSeconds, 3.0, 1.0 / 24);
  // Exactly one keyframe per 2 s interval.
  ASSERT_EQ(video->keyframeTimes.size(), 2u);
  EXPECT_NEAR(video->keyframeTimes[0], 0.0, 1e-6);
  EXPECT_NEAR(video->keyframeTimes[1], 2.0, 1e-6);

  int channels = 0, rate = 0;
  const auto samples = test::decodeAudio(result->path(), &channels, &rate);
  ASSERT_EQ(channels, 2);
  EXPECT_NEAR(samples.size() / 2.0 / rate, 3.0, 1.0 / 24);
  const auto left = test::matchTone(samples, 2, 0, rate, 440.0, 4096);
  const auto right = test::matchTone(samples, 2, 1, rate, 660.0, 4096);
  EXPECT_GT(left.powerShare, 0.95);
  EXPECT_GT(right.powerShare, 0.95);
  EXPECT_NEAR(left.amplitude, 0.5, 0.05);
  EXPECT_NEAR(right.amplitude, 0.5, 0.05);
}

TEST_F(MovieRecorderTest, FramesComingFasterThanTheFrameRateAreThinnedToIt) {
  MovieRecorder recorder(160, 120, 24.0f, 48000, 2, 500000, 2, 128000);
  std::vector<std::uint8_t> rgba;
  int offered = 0;
  for (int i = 0; i < 120; ++i) {  // 2 s of a 60 fps frame loop
    const double t = i / 60.0;
    if (!recorder.wantsFrameAt(t)) continue;
    test::paintFrame(rgba, 160, 120, i);
    recorder.addFrame(rgba.data(), 160 * 4, t);
    ++offered;
  }
  EXPECT_EQ(offered, 48);
  auto result = recorder.finish();
  ASSERT_TRUE(test::waitFor(result));
  ASSERT_TRUE(result->succeeded()) << result->error();
  const auto file = test::probeMedia(result->path());
  ASSERT_TRUE(file.find("h264"));
  EXPECT_EQ(file.find("h264")->packets, 48);
  EXPECT_NEAR(file.find("h264")->durationSeconds, 2.0, 1.0 / 24);
}

TEST_F(MovieRecorderTest, SoundOnlySettingsStillGiveAPlayableVideoTrack) {
  // The sound recording asks for a 64 bit/s picture, below what H.264 can be set to, from a
  // mono mix at 48 kHz fed by a stereo listener.
  MovieRecorder recorder(640, 480, 24.0f, 48000, 1, 64, 2, 192000);
  std::vector<float> stereo;
  test::fillTone(stereo, 48000, 2, 48000, 0, {440.0, 440.0}, 0.5f);
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 24; ++i) {
    recorder.addAudio(stereo.data() + i * 2000 * 2, 2000, 2, i / 24.0);
    test::paintFrame(rgba, 640, 480, i);
    recorder.addFrame(rgba.data(), 640 * 4, i / 24.0);
  }
  auto result = recorder.finish();
  ASSERT_TRUE(test::waitFor(result));
  ASSERT_TRUE(result->succeeded()) << result->error();
  const auto file = test::probeMedia(result->path());
  ASSERT_TRUE(file.find("h264") && file.find("aac"));
  EXPECT_EQ(file.find("h264")->width, 640);
  EXPECT_EQ(file.find("h264")->height, 480);
  EXPECT_EQ(file.find("aac")->sampleRate, 48000);
  EXPECT_EQ(file.find("aac")->channels, 1);
  int channels = 0, rate = 0;
  const auto mono = test::decodeAudio(result->path(), &channels, &rate);
  EXPECT_GT(test::matchTone(mono, 1, 0, rate, 440.0, 4096).powerShare, 0.95);
}

TEST_F(MovieRecorderTest, SoundAtAnotherRateIsConvertedNotRelabelled) {
  // A 48 kHz mix recorded as 44.1 kHz must keep its length and pitch.
  MovieRecorder recorder(160, 120, 24.0f, 44100, 2, 300000, 2, 128000);
  feed(recorder, {160, 120, 24.0, 44100, 2, 2.0, 48000});
  auto result = recorder.finish();
  ASSERT_TRUE(test::waitFor(result));
  ASSERT_TRUE(result->succeeded()) << result->error();
  int channels = 0, rate = 0;
  const auto samples = test::decodeAudio(result->path(), &channels, &rate);
  ASSERT_EQ(rate, 44100);
  EXPECT_NEAR(samples.size() / 2.0 / rate, 2.0, 1.0 / 24);
  EXPECT_GT(test::matchTone(samples, 2, 0, rate, 440.0, 4096).powerShare, 0.95);
}

// The CPU renderer's path: frames painted straight into the encoder's planes, as fast as the
// loop can go, waiting for room instead of dropping; the picture comes back as painted.
TEST_F(MovieRecorderTest, YuvFramesGoStraightToTheEncoderAndAFastLoopWaitsForRoom) {
  constexpr int w = 160, h = 120, frames = 240;
  MovieRecorder recorder(w, h, 24.0f, 48000, 2, 500000, 2, 128000);
  for (int i = 0; i < frames; ++i) {
    recorder.waitForRoom();
    EXPECT_LT(recorder.queuedFrames() * 2, recorder.frameBacklogCapacity() + 1);
    auto paint = [&](const YuvPlanes& p) {
      EXPECT_EQ(p.width, w);
      EXPECT_EQ(p.matrix, ColorMatrix::Bt601);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.y[y * p.yStride + x] = x < w / 2 ? 40 : 200;
      for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x) p.u[y * p.uStride + x] = p.v[y * p.vStride + x] = 128;
    };
    EXPECT_TRUE(recorder.addYuvFrame(i / 24.0, paint));
  }
  auto result = recorder.finish();
  ASSERT_TRUE(test::waitFor(result));
  ASSERT_TRUE(result->succeeded()) << result->error();
  EXPECT_EQ(recorder.droppedFrames(), 0);
  const auto file = test::probeMedia(result->path());
  ASSERT_TRUE(file.find("h264"));
  EXPECT_EQ(file.find("h264")->packets, frames);
  int pw = 0, ph = 0;
  const std::vector<std::uint8_t> picture = test::decodeVideoFrame(result->path(), 100, &pw, &ph);
  ASSERT_EQ(pw, w);
  // Studio-range 40 and 200 come back as dark and light grey.
  EXPECT_NEAR(picture[(60 * w + 20) * 4], (40 - 16) * 255 / 219, 4);
  EXPECT_NEAR(picture[(60 * w + 140) * 4], (200 - 16) * 255 / 219, 4);
}

}  // namespace
}  // namespace orbitone
