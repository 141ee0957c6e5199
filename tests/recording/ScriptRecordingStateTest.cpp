// What starting, stopping and cancelling do to the song and the recording windows' controls.
#include <gtest/gtest.h>

#include <functional>

#include <fstream>
#include "ScriptRecordingFixture.h"
#include "platform/core/Log.h"
#include "platform/media/BackgroundThreads.h"
#include "platform/storage/DataFolders.h"

namespace orbitone::test {
namespace {

class ScriptRecordingState : public ScriptRecordingFixture {
 protected:
  // The join comes last, so no background work of this test runs on into the next one.
  void TearDown() override {
    ScriptRecordingFixture::TearDown();
    BackgroundThreads::joinAll();
  }
  // Steps until whatever the last stop finished has been stored.
  void waitForVideo() {
    ASSERT_TRUE(screen->stepUntil([&] { return player().VideoPath != previous; }));
  }
  // Sound recordings count too, as they are written as .mp4 until they finish.
  bool anyRecordingFile() { return !filesEndingWith(dataFolder(), ".mp4").empty(); }

  std::string previous = "previous.mp4";
};

// Stopping takes off the 0.08 lift but does not bring the old volume back: pitch 1.3 and volume
// 1.0 become 1.38 and 0.5 while recording, then 1.3 and 0.8. A song at 0.2 ends louder than it
// began.
TEST_F(ScriptRecordingState, VideoStartStopTakesThePitchBackAndLeavesVolumeAt08) {
  struct Case {
    float pitch, volume;
  };
  for (const Case c : {Case{1.0f, 0.2f}, Case{1.3f, 1.0f}, Case{0.7f, 0.8f}}) {
    source().setPitch(c.pitch);
    source().setVolume(c.volume);
    // Set again each round, because waitForVideo takes any other value as a stored file and the
    // last round left a real path here.
    player().VideoPath = previous;
    player().StartVideoRecord();
    EXPECT_FLOAT_EQ(source().pitch(), c.pitch + 0.08f);
    EXPECT_FLOAT_EQ(source().volume(), 0.5f);
    screen->seconds(0.25);
    player().StopVideoRecord();
    EXPECT_FLOAT_EQ(source().pitch(), c.pitch) << c.pitch;
    EXPECT_FLOAT_EQ(source().volume(), 0.8f);
    EXPECT_TRUE(source().isPlaying());
    waitForVideo();
  }
}

TEST_F(ScriptRecordingState, VideoStartRestartsTheSongOnTheSpectrumTabAndStopRestoresTheWindow) {
  // Playing on for a second first makes a time under 0.05 s proof that the start rewound the song.
  screen->seconds(1.0);
  player().StartVideoRecord();
  EXPECT_EQ(screen->tabsShown, std::vector<std::string>{"spectrum"});
  EXPECT_LT(source().time(), 0.05f);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_TRUE(screen->videoStop->interactable());
  EXPECT_TRUE(screen->videoCancel->object().ownActive());
  EXPECT_FALSE(screen->videoBack->ownActive());
  EXPECT_TRUE(screen->videoIndicator->ownActive());
  for (Button* b : screen->videoShareSave) EXPECT_FALSE(b->interactable());

  // After 2.5 s the counter stands at 1 while the label reads 0:02, so the two are checked apart.
  screen->seconds(2.5);
  EXPECT_EQ(player().timeElaspsedRecord, 1) << "one second is counted, once";
  EXPECT_EQ(screen->videoTime->text(), "0:02");
  player().StopVideoRecord();
  EXPECT_FALSE(screen->videoStop->interactable());
  EXPECT_FALSE(screen->videoCancel->object().ownActive());
  EXPECT_TRUE(screen->videoBack->ownActive());
  EXPECT_FALSE(screen->videoIndicator->ownActive());
  for (Button* b : screen->videoShareSave) EXPECT_TRUE(b->interactable());
  // The feeds must be gone as soon as the stop returns, without waiting for the file.
  EXPECT_FALSE(player().audioInput() || player().gameCamera());
  waitForVideo();
  EXPECT_EQ(screen->videoTime->text(), "0:02") << "the label keeps the time reached";
}

// Unlike a stop, a cancel leaves the volume at 0.5, the stop button usable, the cancel button
// shown and the share buttons off. The pitch and the indicator do go back.
TEST_F(ScriptRecordingState, VideoCancelLeavesNoFileAndALaterStopFinishesNothing) {
  source().setPitch(1.1f);
  player().VideoPath = previous;
  player().StartVideoRecord();
  screen->seconds(0.5);
  player().CancelRecord();
  EXPECT_FLOAT_EQ(source().pitch(), 1.1f);
  EXPECT_FLOAT_EQ(source().volume(), 0.5f);
  EXPECT_FALSE(screen->videoIndicator->ownActive());
  EXPECT_TRUE(screen->videoStop->interactable());
  EXPECT_TRUE(screen->videoCancel->object().ownActive());
  for (Button* b : screen->videoShareSave) EXPECT_FALSE(b->interactable());

  // The stop button is still usable after a cancel, and its stop finishes nothing.
  screen->openVideoWindow();
  // The click is taken only while the window is shown, hence the call before it.
  EXPECT_TRUE(screen->videoStop->click());
  EXPECT_FLOAT_EQ(source().pitch(), 1.1f) << "the lift was already taken back";
  screen->seconds(1.0);
  // The frames and the join let any late work end, so the unchanged path and the lack of a file
  // are final.
  BackgroundThreads::joinAll();
  EXPECT_EQ(player().VideoPath, previous);
  EXPECT_FALSE(anyRecordingFile());
}

TEST_F(ScriptRecordingState, StopsAndCancelsWithoutARecordingLeaveThePitchAlone) {
  const std::pair<const char*, std::function<void(Script&)>> operations[] = {
      {"StopVideoRecord", [](Script& s) { s.StopVideoRecord(); }},
      {"CancelRecord", [](Script& s) { s.CancelRecord(); }},
      {"FinishRecording", [](Script& s) { s.FinishRecording(); }},
      {"OncancelClick", [](Script& s) { s.OncancelClick(); }},
  };
  source().setPitch(1.2f);
  // Each operation runs twice, since a lift taken back without a recording would show at once: 1.2
  // would drop to 1.12, then 1.04.
  for (const auto& [name, operation] : operations) {
    operation(player());
    operation(player());
    EXPECT_FLOAT_EQ(source().pitch(), 1.2f) << name;
  }
  screen->seconds(0.5);
  EXPECT_TRUE(player().VideoPath.empty());
  EXPECT_TRUE(player().AudioPath.empty());
  EXPECT_FALSE(screen->videoIndicator->ownActive());
}

// Two lifts would give 1.16 instead of 1.08, and the single stop would then end at 1.08 instead of
// 1.0.
TEST_F(ScriptRecordingState, AStartWhileRecordingReplacesItWithoutLiftingThePitchTwice) {
  source().setPitch(1.0f);
  player().VideoPath = previous;
  player().StartVideoRecord();
  screen->seconds(0.25);
  player().StartVideoRecord();
  EXPECT_FLOAT_EQ(source().pitch(), 1.08f);
  screen->seconds(0.25);
  player().StopVideoRecord();
  EXPECT_FLOAT_EQ(source().pitch(), 1.0f);
  waitForVideo();
  // Work on the replaced recording may still be under way, so the threads are joined before the
  // folder is listed. Just the second file may remain.
  BackgroundThreads::joinAll();
  EXPECT_EQ(filesEndingWith(dataFolder(), ".mp4"), std::vector<std::string>{player().VideoPath});
}

// A sound cancel differs from a video one in keeping its progress indicator on. It still takes the
// pitch back, leaves the volume at 0.5 and drops its recorder and feeds.
TEST_F(ScriptRecordingState, AudioCancelKeepsTheIndicatorAndTheFinishButton) {
  source().setPitch(1.0f);
  source().setVolume(0.9f);
  player().StartAudioRecord();
  EXPECT_EQ(screen->tabsShown, std::vector<std::string>{"spectrum"});
  EXPECT_FLOAT_EQ(source().pitch(), 1.08f);
  EXPECT_FLOAT_EQ(source().volume(), 0.5f);
  EXPECT_TRUE(screen->audioCancel->ownActive());
  EXPECT_FALSE(screen->audioBack->ownActive());
  screen->seconds(0.5);
  player().OncancelClick();
  EXPECT_FLOAT_EQ(source().pitch(), 1.0f);
  EXPECT_FLOAT_EQ(source().volume(), 0.5f);
  EXPECT_TRUE(screen->audioIndicator->ownActive());
  EXPECT_TRUE(screen->audioStop->interactable());
  EXPECT_TRUE(screen->audioCancel->ownActive());
  for (Button* b : screen->audioShareSave) EXPECT_FALSE(b->interactable());
  EXPECT_FALSE(player().AudioRecorder() || player().AudioCameraInput() || player().Audiorecorder());
  BackgroundThreads::joinAll();
  EXPECT_FALSE(anyRecordingFile());
}

TEST_F(ScriptRecordingState, AudioStartFinishTakesThePitchBackAndRestoresTheWindow) {
  source().setPitch(1.25f);
  player().StartAudioRecord();
  screen->seconds(0.5);
  player().FinishRecording();
  EXPECT_FLOAT_EQ(source().pitch(), 1.25f);
  EXPECT_FLOAT_EQ(source().volume(), 0.8f);
  EXPECT_FALSE(screen->audioStop->interactable());
  EXPECT_FALSE(screen->audioCancel->ownActive());
  EXPECT_TRUE(screen->audioBack->ownActive());
  EXPECT_FALSE(screen->audioIndicator->ownActive());
  for (Button* b : screen->audioShareSave) EXPECT_TRUE(b->interactable());
  ASSERT_TRUE(screen->stepUntil([&] { return !player().AudioPath.empty(); }));
}

TEST_F(ScriptRecordingState, AFileThatCannotBeWrittenIsLoggedAndKeepsThePreviousPath) {
  // A regular file stands where a parent folder is needed, so creating the data folder fails
  // whatever rights the user has.
  const std::string blocker = songs.file("not-a-folder");
  std::ofstream(blocker) << "a file where the data folder should be";
  DataFolders::setDataDir(blocker + "/data");
  player().VideoPath = previous;
  const std::size_t logStart = DevLog::instance().size();
  player().StartVideoRecord();
  screen->seconds(0.5);
  player().StopVideoRecord();
  // rfind with position 0 tests just the start of the line, so the text after it may vary.
  auto failureLogged = [&] {
    for (const LogLine& line : DevLog::instance().linesSince(logStart))
      if (line.text.rfind("Recording could not be saved", 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(screen->stepUntil(failureLogged));
  EXPECT_EQ(player().VideoPath, previous);
  // The share buttons come back after the stop even though the save failed.
  for (Button* b : screen->videoShareSave) EXPECT_TRUE(b->interactable());
}

}  // namespace
}  // namespace orbitone::test
