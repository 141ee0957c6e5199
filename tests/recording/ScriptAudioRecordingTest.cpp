// End to end: the main player's sound recording ends up as one ".m4a" file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ScriptRecordingFixture.h"
#include "platform/core/Log.h"
#include "platform/media/Recorder.h"
#include "recording/RecordingFileMove.h"

namespace orbitone::test {
namespace {

using ScriptAudioRecording = ScriptRecordingFixture;

// A file that cannot be opened reads as an empty string, so a missing file fails the content
// comparison below.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ScriptAudioRecording, FinishLeavesOneM4aWithAMinimalPictureAndRichSound) {
  player().StartAudioRecord();
  ASSERT_TRUE(player().Audiorecorder());
  const RecordingFormat format = player().Audiorecorder()->format();
  EXPECT_EQ(format.audioBitRate, 192000);
  EXPECT_EQ(format.videoBitRate, 64);
  EXPECT_EQ(format.frameRate, 24.0);
  EXPECT_EQ(format.keyframeIntervalSeconds, 2.0);
  screen->seconds(2.0);
  player().FinishRecording();
  // The wait relies on AudioPath being empty until the finished file is stored.
  ASSERT_TRUE(screen->stepUntil([&] { return !player().AudioPath.empty(); }));

  const std::string path = player().AudioPath;
  EXPECT_TRUE(isRecordingFileName(std::filesystem::path(path).filename().string(), ".m4a")) << path;
  // The list must hold this path alone, so an .mp4 left beside the .m4a fails here.
  EXPECT_EQ(filesEndingWith(dataFolder(), ""), std::vector<std::string>{path});

  const ProbedFile info = probeMedia(path);
  ASSERT_TRUE(info.opened);
  const ProbedTrack* video = info.find("h264");
  const ProbedTrack* audio = info.find("aac");
  // Fatal because both tracks are dereferenced below. The bit rate may miss 192000 by 15 percent,
  // so 163200 to 220800 passes.
  ASSERT_TRUE(video && audio);
  EXPECT_EQ(video->width, 640);
  EXPECT_EQ(video->height, 480);
  // The file states what the encoder averaged, which sits a little under what it aimed at.
  EXPECT_NEAR(static_cast<double>(audio->bitRate), 192000.0, 0.15 * 192000.0);
  EXPECT_EQ(audio->sampleRate, screen->engine().sampleRate());
}

TEST_F(ScriptAudioRecording, MoveNeverReplacesAnEarlierFileOfTheSameName) {
  player().AudioPath = "earlier.m4a";
  player().StartAudioRecord();
  ASSERT_TRUE(player().Audiorecorder());
  // The recording is written under an .mp4 name and takes the .m4a one on finishing. The path is
  // read while the recorder exists, so the file in the way can be planted before the move.
  const std::string mp4 = player().Audiorecorder()->path();
  const std::string m4a = withExtension(mp4, ".m4a");
  std::ofstream(m4a) << "the user's earlier file";
  screen->seconds(1.0);
  // Counted before finishing, so the wait sees just the lines added after this point.
  const std::size_t logStart = DevLog::instance().size();
  player().FinishRecording();

  // AudioPath is expected not to change here, so the end of the work shows as a log line naming
  // the .m4a file.
  auto failureLogged = [&] {
    for (const LogLine& line : DevLog::instance().linesSince(logStart))
      if (line.text.find(m4a) != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(screen->stepUntil(failureLogged));
  EXPECT_EQ(player().AudioPath, "earlier.m4a");
  EXPECT_EQ(readAll(m4a), "the user's earlier file");
  EXPECT_TRUE(probeMedia(mp4).find("aac")) << "the recording stays under its .mp4 name";
}

}  // namespace
}  // namespace orbitone::test
