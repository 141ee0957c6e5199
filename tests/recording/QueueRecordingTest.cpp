// The queue player's screen and sound recordings, on real clips and the real recorders.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "MediaFiles.h"
#include "RecordingScreen.h"
#include "platform/core/Log.h"
#include "platform/media/BackgroundThreads.h"
#include "platform/storage/DataFolders.h"
#include "support/TempDir.h"

namespace orbitone::test {
namespace {

// A file that cannot be opened gives an empty vector, which the caller's size check then catches.
std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds the value from little-endian bytes, whatever the host's order. The last byte is widened
// to unsigned first, since shifting it by 24 as an int could reach the sign bit. Bounds are the
// caller's to check.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

class QueueRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = std::make_unique<RecordingScreen>();
    // A skip here keeps the test body from running, but TearDown still runs, so the screen is made
    // before the check.
    if (!screen->ready()) GTEST_SKIP() << "no GL context on this machine";
  }
  void TearDown() override {
    // The screen goes first, then whatever work is still on background threads is waited for. Both
    // happen before the fixture's folders are destroyed.
    screen.reset();
    BackgroundThreads::joinAll();
  }
  // Writes a six-second song at the given rate and queues it. The rate is part of the file name,
  // so clips at different rates do not overwrite each other. EXPECT is used because ASSERT needs a
  // function that returns void.
  ClipRef clipAt(int rate) {
    const std::string path = songs.file("clip" + std::to_string(rate) + ".mp3");
    EXPECT_TRUE(writeSongMp3(path, makeMelody(6.0, rate, 2), 2, rate));
    return screen->queueClip(path);
  }
  MusicManager& queue() { return screen->queue(); }
  AudioSource& source() { return screen->queueSource(); }
  std::vector<std::string> recordings(const std::string& extension) {
    return filesEndingWith(DataFolders::persistent(), extension);
  }

  DataDirScope data;
  TempDir songs{"songs"};
  std::unique_ptr<RecordingScreen> screen;
};

TEST_F(QueueRecording, ScreenRecordingsTakeTheirPitchBackAndLeaveTheQueuePaused) {
  clipAt(44100);
  source().setPitch(1.0f);
  // Three rounds, because a lift that was not taken back would add up: the second start would then
  // go above 1.1.
  for (int pair = 0; pair < 3; ++pair) {
    // The path arrives some time after StopRecord returns. From the second round on it already
    // holds the previous file, so the wait below looks for a change, not for a non-empty path.
    const std::string before = queue().VideoPath;
    queue().startRecord();
    EXPECT_FALSE(queue().pause);
    EXPECT_TRUE(queue().isrecording());
    EXPECT_FLOAT_EQ(source().pitch(), 1.1f);
    EXPECT_FLOAT_EQ(source().volume(), 0.3f);
    // Each round begins at the start of the clip, although the one before played half a second of
    // it.
    EXPECT_LT(source().time(), 0.05f);
    EXPECT_TRUE(screen->queueVideoIndicator->ownActive());
    for (Button* b : screen->queueVideoShareSave) EXPECT_FALSE(b->interactable());
    screen->seconds(0.5);
    queue().StopRecord();
    EXPECT_TRUE(queue().pause);
    EXPECT_FALSE(queue().isrecording());
    EXPECT_FLOAT_EQ(source().volume(), 0.5f);
    EXPECT_FALSE(screen->queueVideoIndicator->ownActive());
    for (Button* b : screen->queueVideoShareSave) EXPECT_TRUE(b->interactable());
    ASSERT_TRUE(screen->stepUntil([&] { return queue().VideoPath != before; }));
  }
  // Raising and lowering a float three times may leave a rounding remainder, hence the tolerance.
  EXPECT_NEAR(source().pitch(), 1.0f, 1e-5f);

  // A second stop finds nothing running.
  queue().pause = false;
  // The flag was cleared just before, because a stop that did its work would set it again.
  queue().StopRecord();
  EXPECT_FALSE(queue().pause);

  const ProbedFile info = probeMedia(queue().VideoPath);
  const ProbedTrack* video = info.find("h264");
  const ProbedTrack* audio = info.find("aac");
  ASSERT_TRUE(video && audio);
  EXPECT_EQ(video->width, 640);
  EXPECT_EQ(video->height, 480);
  EXPECT_NEAR(video->frameRate, 30.0, 0.01);
  EXPECT_EQ(audio->sampleRate, 44100);
  EXPECT_EQ(audio->channels, 2);
  EXPECT_EQ(recordings(".mp4").size(), 3u);
}

TEST_F(QueueRecording, ScreenRecordingCancelLeavesNoFileAndNothingForStopToDo) {
  clipAt(44100);
  // A starting pitch other than 1 shows that cancelling returns to the earlier value and not to a
  // fixed one.
  source().setPitch(1.2f);
  queue().startRecord();
  screen->seconds(0.5);
  queue().CancelRecord();
  EXPECT_FLOAT_EQ(source().pitch(), 1.2f);
  EXPECT_FALSE(screen->queueVideoIndicator->ownActive());
  EXPECT_FALSE(queue().audioInput() || queue().gameCamera() || queue().camrecorder());
  queue().StopRecord();
  EXPECT_FALSE(queue().pause) << "the cancelled recording is not stopped again";
  // Unlike a completed stop, cancelling leaves the share and save buttons disabled.
  for (Button* b : screen->queueVideoShareSave) EXPECT_FALSE(b->interactable());
  // Gives a file that is still being finished the time to appear before the checks that there is
  // none.
  screen->seconds(0.5);
  BackgroundThreads::joinAll();
  EXPECT_TRUE(queue().VideoPath.empty());
  EXPECT_TRUE(recordings(".mp4").empty());
}

TEST_F(QueueRecording, SoundRecordingIsAWavAtTheClipsRateWithExactSamples) {
  // With the mixer and the clip at the same rate, one second stepped should come out as about
  // 48000 frames in the file.
  ASSERT_EQ(screen->engine().sampleRate(), 48000);
  clipAt(48000);
  source().setPitch(1.0f);
  // Effects start switched on, so that both the bypass during the recording and its removal
  // afterwards can be seen.
  source().setBypassEffects(false);
  const std::size_t logStart = DevLog::instance().size();
  queue().OnRecordAudioButtonClick();
  ASSERT_TRUE(queue().Audiorecorder());
  // Takes the very blocks the recorder takes, from the first one on.
  std::vector<float> mix;
  // No frame is stepped between the recorder's start and this tap, so both begin with the same
  // block. The callback writes into mix by reference, so mix must outlive the tap.
  AudioTap tap = screen->engine().addTap([&](const float* s, int frames, int channels) {
    mix.insert(mix.end(), s, s + static_cast<std::ptrdiff_t>(frames) * channels);
  });
  EXPECT_EQ(queue().AudioFrequency, 48000);
  EXPECT_TRUE(source().bypassEffects());
  EXPECT_FLOAT_EQ(source().pitch(), 1.05f);
  EXPECT_FLOAT_EQ(source().volume(), 0.3f);
  EXPECT_TRUE(screen->queueAudioIndicator->ownActive());
  screen->seconds(1.0);
  queue().FinishRecording();
  tap.reset();
  EXPECT_TRUE(queue().pause);
  EXPECT_FLOAT_EQ(source().pitch(), 1.0f);
  EXPECT_FALSE(source().bypassEffects()) << "the user's effects are back";
  // The path is still empty when FinishRecording returns; frames are stepped until it is filled
  // in.
  ASSERT_TRUE(screen->stepUntil([&] { return !queue().AudioPath.empty(); }));

  const std::string path = queue().AudioPath;
  EXPECT_TRUE(isRecordingFileName(std::filesystem::path(path).filename().string(), ".wav"));
  bool logged = false;
  // Looks at the lines added since logStart, so a line left by an earlier test cannot match.
  for (const LogLine& line : DevLog::instance().linesSince(logStart))
    logged = logged || line.text == "Saved recording to: " + path;
  EXPECT_TRUE(logged);
  EXPECT_TRUE(DevLog::instance().contains("OnRecordVideoButtonClick ()"));

  const std::vector<std::uint8_t> wav = readBytes(path);
  // Stops the test here if the header is incomplete, because the reads below index without
  // checking.
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  // The RIFF size leaves out the eight bytes of the tag and of the size itself.
  EXPECT_EQ(u32(wav, 4), wav.size() - 8);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(u32(wav, 16), 16u);
  EXPECT_EQ(u16(wav, 20), 1u);  // PCM
  EXPECT_EQ(u16(wav, 22), 2u);
  EXPECT_EQ(u32(wav, 24), 48000u);
  // Four bytes a frame: two channels of 16 bits.
  EXPECT_EQ(u32(wav, 28), 48000u * 4);
  EXPECT_EQ(u16(wav, 32), 4u);
  EXPECT_EQ(u16(wav, 34), 16u);
  EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
  EXPECT_EQ(u32(wav, 40), wav.size() - 44);
  // The tolerance is 1/24 s, or 2000 frames.
  EXPECT_NEAR(static_cast<double>(wav.size() - 44) / 4, 48000.0, 48000.0 / 24);

  ASSERT_GE(mix.size(), 4096u);
  int mismatches = 0;
  for (std::size_t i = 0; i < 4096; ++i) {
    // The conversion cuts towards zero and does not round: 0.5 * 32767 is 16383.5 and must be
    // stored as 16383.
    const auto expected = static_cast<std::int16_t>(mix[i] * 32767.0f);
    // Counts the differences, so that a shifted stream gives one failure and not thousands.
    mismatches += static_cast<std::int16_t>(u16(wav, 44 + 2 * i)) != expected;
  }
  EXPECT_EQ(mismatches, 0);
  // Two silent streams would match as well, so one sample, the left one of frame 1000, has to be
  // non-zero.
  EXPECT_GT(std::abs(static_cast<std::int16_t>(u16(wav, 44 + 2 * 2000))), 0) << "not silence";
}

TEST_F(QueueRecording, SoundRecordingCancelTakesItsLiftBackSoTheNextOneLiftsOnce) {
  clipAt(44100);
  source().setPitch(1.0f);
  queue().StartRecord();
  screen->seconds(0.25);
  queue().OncancelClick();
  EXPECT_FLOAT_EQ(source().pitch(), 1.0f);
  EXPECT_FALSE(source().bypassEffects());
  EXPECT_TRUE(screen->queueAudioIndicator->ownActive()) << "cancel leaves the indicator";
  queue().FinishRecording();
  // The flag is still false from the start of the recording; a finish that did its work would have
  // set it.
  EXPECT_FALSE(queue().pause) << "a finish after a cancel has nothing to do";

  queue().StartRecord();
  // 1.05 and not more: the cancelled recording's lift is gone before this one is added.
  EXPECT_FLOAT_EQ(source().pitch(), 1.05f);
  EXPECT_EQ(queue().AudioFrequency, 44100);
  screen->seconds(0.25);
  queue().FinishRecording();
  // The second finish must not lower the pitch again, which would leave it below 1.
  queue().FinishRecording();
  EXPECT_FLOAT_EQ(source().pitch(), 1.0f);
  ASSERT_TRUE(screen->stepUntil([&] { return !queue().AudioPath.empty(); }));
  // Exactly one file: the cancelled recording left none and the repeated finish wrote no second
  // one.
  EXPECT_EQ(recordings(".wav"), std::vector<std::string>{queue().AudioPath});
}

TEST_F(QueueRecording, SoundRecordingWithoutAClipLogsAndChangesNothing) {
  // Set to values that a started recording would change, so that the checks below show it backed
  // out.
  source().setBypassEffects(false);
  source().setPitch(1.0f);
  const std::size_t logStart = DevLog::instance().size();
  queue().OnRecordAudioButtonClick();
  bool error = false;
  for (const LogLine& line : DevLog::instance().linesSince(logStart))
    error = error || line.level == LogLevel::Error;
  EXPECT_TRUE(error);
  EXPECT_FALSE(source().bypassEffects());
  EXPECT_FLOAT_EQ(source().pitch(), 1.0f);
  EXPECT_FALSE(queue().Audiorecorder());
  EXPECT_FALSE(screen->queueAudioIndicator->ownActive());
}

}  // namespace
}  // namespace orbitone::test
