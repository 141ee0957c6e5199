// End to end: the main player records its screen and song, and the MP4 is read back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ScriptRecordingFixture.h"
#include "SongMatch.h"
#include "platform/core/Log.h"
#include "support/AudioFixtures.h"

namespace orbitone::test {
namespace {

using ScriptVideoRecording = ScriptRecordingFixture;

TEST_F(ScriptVideoRecording, RecordsTheCameraAndTheSongIntoAnMp4) {
  const std::size_t logStart = DevLog::instance().size();
  constexpr double kRecorded = 4.5;
  player().StartVideoRecord();
  screen->seconds(kRecorded);
  player().StopVideoRecord();
  // VideoPath is empty in a new fixture, so the first text to appear is the path of this
  // recording.
  ASSERT_TRUE(screen->stepUntil([&] { return !player().VideoPath.empty(); }));

  const std::string path = player().VideoPath;
  EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(dataFolder()));
  EXPECT_TRUE(isRecordingFileName(std::filesystem::path(path).filename().string(), ".mp4")) << path;
  bool loggedAlone = false;
  // The path must make up a whole log line by itself; a line that merely contains it does not
  // count.
  for (const LogLine& line : DevLog::instance().linesSince(logStart))
    loggedAlone = loggedAlone || line.text == path;
  EXPECT_TRUE(loggedAlone);

  const ProbedFile info = probeMedia(path);
  ASSERT_TRUE(info.opened);
  const ProbedTrack* video = info.find("h264");
  const ProbedTrack* audio = info.find("aac");
  // Both tracks are pointers that are dereferenced below, so the test has to end here if either is
  // missing.
  ASSERT_TRUE(video && audio);
  EXPECT_EQ(video->width, 640);
  EXPECT_EQ(video->height, 480);
  EXPECT_NEAR(video->frameRate, 24.0, 0.01);
  // The sound is expected in the engine's rate and channel count, whatever those of the song file
  // are.
  EXPECT_EQ(audio->sampleRate, screen->engine().sampleRate());
  EXPECT_EQ(audio->channels, screen->engine().speakerMode());
  // One frame of tolerance, about 0.042 s at 24 frames a second.
  EXPECT_NEAR(video->durationSeconds, kRecorded, 1.0 / 24);
  // With a keyframe every 2 s, a recording of 4.5 s has them at 0, 2 and 4 s.
  ASSERT_EQ(video->keyframeTimes.size(), 3u);
  for (std::size_t i = 0; i < video->keyframeTimes.size(); ++i)
    EXPECT_NEAR(video->keyframeTimes[i], 2.0 * static_cast<double>(i), 1e-3);

  // The song was restarted 0.08 higher for the recording, so that is what the file must hold.
  auto decoded = loadAndWait("file://" + path);
  ASSERT_TRUE(decoded->clip()) << decoded->error();
  const auto& clip = *decoded->clip();
  // Decoded, so the encoder's priming and padding do not count.
  EXPECT_NEAR(clip.lengthSeconds(), kRecorded, 1.0 / 24);
  // The first channel is taken because songCorrelation compares against the song's first channel.
  const std::vector<float> left = channelOf(clip.interleaved(), clip.channels(), 0);
  EXPECT_GT(songCorrelation(left, clip.frequency(), *song, 1.08, 0.5, 0.5), 0.9);
  EXPECT_GT(songCorrelation(left, clip.frequency(), *song, 1.08, 3.5, 0.5), 0.9);
  // The wrong pitch is tried late in the file on purpose. At 0.5 s the two pitches are only 0.04 s
  // of song apart, within the 50 ms lag search, but at 3.5 s they are 0.28 s apart and no lag can
  // line them up.
  EXPECT_LT(songCorrelation(left, clip.frequency(), *song, 1.0, 3.5, 0.5), 0.5);
}

TEST_F(ScriptVideoRecording, ChosenResolutionAppliesToTheNextRecording) {
  player().ChangeVideoRes(2);
  // 7 is not a row of the resolution table, so the earlier choice of 2, which is 1280 by 720, must
  // still stand.
  player().ChangeVideoRes(7);
  player().StartVideoRecord();
  screen->seconds(0.5);
  player().StopVideoRecord();
  ASSERT_TRUE(screen->stepUntil([&] { return !player().VideoPath.empty(); }));
  const ProbedFile info = probeMedia(player().VideoPath);
  const ProbedTrack* video = info.find("h264");
  ASSERT_TRUE(video);
  EXPECT_EQ(video->width, 1280);
  EXPECT_EQ(video->height, 720);
}

}  // namespace
}  // namespace orbitone::test
