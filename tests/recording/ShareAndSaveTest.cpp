// The recordings' share and save buttons on both players, with the desktop's dialogs played by
// small scripts behind the same interfaces (answering as zenity, xdg-email and xdg-open do),
// and the notifications timed on the stepped clock.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/storage/FileSystem.h"
#include "player/Script.h"
#include "queue/MusicManager.h"
#include "recording/DesktopSharing.h"
#include "support/TempDir.h"

namespace orbitone::test {
namespace {

class ShareAndSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One step is 0.05 s, so 20 frames make a second in the notification test.
    runtime.clock().setSteppedDt(0.05);
    // The controllers' own frames are not under test; their routines still run.
    script = runtime.createObject("Script")->add<Script>();
    script->setEnabled(false);
    queue = runtime.createObject("Queue")->add<MusicManager>();
    queue->setEnabled(false);
    sharing = runtime.createObject("Sharing")->add<DesktopSharing>();
    // Both players use one sharing object, so one prompt and one busy state serve them both.
    script->links.sharing = queue->sharing = sharing;
    script->audioNotification = runtime.createObject("AudioNotification");
    queue->VideoNotification = runtime.createObject("VideoNotification");
    // Hidden at first, so a visible notification comes from a button press.
    for (SceneObject* o : {script->audioNotification, queue->VideoNotification})
      o->setActive(false);
    sharing->startFolder = [this](const std::string&) { return dir.path(); };
    // The bus address leads nowhere, which leaves the command to open the folder. After sh -c and
    // its script the next word becomes $0, so "$@" in the script holds just the arguments added
    // behind xdg-open.
    sharing->folderShower = [this] {
      return std::make_unique<FolderShower>(
          std::vector<std::string>{"sh", "-c", record("opened"), "xdg-open"},
          "unix:path=/nonexistent/orbitone-bus");
    };
    fs::writeTextAtomically(video, "an mp4");
    fs::writeTextAtomically(sound, "a wav");
    // Cleared last, so that the log holds nothing from the setup.
    DevLog::instance().clear();
  }

  // A script that writes its arguments, one a line, into the file `name`.
  std::string record(const std::string& name) {
    return "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + dir.file(name) + "'";
  }
  // Every save dialog answers with `body` (a shell script).
  void saveDialogAnswers(const std::string& body) {
    // The body is copied into the closure, because the ways are asked for after this call has
    // returned.
    sharing->saveWays = [body] {
      std::vector<std::unique_ptr<SaveChooser>> ways;
      ways.push_back(
          std::make_unique<ProgramSaveChooser>(std::vector<std::string>{"sh", "-c", body}));
      return ways;
    };
  }
  void mailAnswers(const std::string& body) {
    sharing->mailWays = [body] {
      std::vector<std::unique_ptr<MailComposer>> ways;
      ways.push_back(std::make_unique<ProgramMailComposer>(
          std::vector<std::string>{"sh", "-c", body, "xdg-email"}));
      return ways;
    };
  }
  // Frames, with wall time for the helper programs, until nothing is under way but a prompt.
  void settle() {
    // The limit is wall time, as the helper programs do not follow the stepped clock. Running out
    // of it is not reported here; the caller's own checks have to show it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
      // Stepping comes before the check, so work started by a button press gets at least one
      // frame. An open prompt ends the wait even while busy, since it needs an answer from the
      // test.
      runtime.step();
      if (!sharing->busy() || sharing->prompt()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool logged(const std::string& line) {
    for (const LogLine& l : DevLog::instance().linesSince(0))
      if (l.text == line) return true;
    return false;
  }

  // Declared first: the paths below are built from it, and it is destroyed last, after the
  // runtime.
  TempDir dir{"share"};
  std::string video = dir.file("recording_2026_12_23_17_00_00_000.mp4");
  std::string sound = dir.file("recording_2026_12_23_17_00_00_000.wav");
  Runtime runtime;
  Script* script = nullptr;
  MusicManager* queue = nullptr;
  DesktopSharing* sharing = nullptr;
};

TEST_F(ShareAndSaveTest, SavingCopiesWhereTheUserChoseAndOffersTheFolder) {
  TempDir elsewhere{"elsewhere"};
  const std::string target = elsewhere.file("my video.mp4");
  // The answer ends in a newline, as a dialog program prints it, and the name has a space; the
  // copy must still land in exactly this file.
  saveDialogAnswers("printf '%s\\n' '" + target + "'");
  script->VideoPath = video;
  script->OnSaveToCameraRollButtonClick();
  EXPECT_TRUE(logged("Permission result: Granted"));
  settle();
  EXPECT_TRUE(logged("File exported: True"));
  EXPECT_EQ(fs::readText(target), "an mp4");
  EXPECT_EQ(script->VideoPath, video) << "the recording itself stays where it is";
  ASSERT_NE(sharing->prompt(), nullptr);
  EXPECT_EQ(sharing->prompt()->choices.at(0), "Open the folder");
  sharing->answer(0);
  settle();
  // The folder opened is the one copied into, with the newline that the recording script adds.
  EXPECT_EQ(fs::readText(dir.file("opened")), elsewhere.path() + "\n");
  EXPECT_FALSE(sharing->busy());
}

TEST_F(ShareAndSaveTest, AFileThatIsThereIsOnlyReplacedWhenTheUserSaysSo) {
  const std::string target = dir.file("taken.wav");
  saveDialogAnswers("echo '" + target + "'");
  queue->AudioPath = sound;
  // Answer 0 replaces and answer 1 keeps. Each round writes the user's text again, and leftover
  // prompts are declined at its end so the next round meets its own question.
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replace" : "keep");
    fs::writeTextAtomically(target, "the user's own");
    DevLog::instance().clear();
    queue->SaveAudioFile();
    settle();
    ASSERT_NE(sharing->prompt(), nullptr);
    EXPECT_EQ(sharing->prompt()->text,
              "\"taken.wav\" already exists in " + dir.path() + ". Replace it?");
    EXPECT_EQ(fs::readText(target), "the user's own") << "nothing is written while asking";
    sharing->answer(replace ? 0 : 1);
    settle();
    EXPECT_EQ(fs::readText(target), replace ? "a wav" : "the user's own");
    EXPECT_TRUE(logged(replace ? "File exported: True" : "File exported: False"));
    while (sharing->prompt()) sharing->answer(1);
  }
}

TEST_F(ShareAndSaveTest, CancelledFailedOrNothingToSaveIsReportedNotCopied) {
  struct Case {
    const char* name;
    std::string dialog;
    std::string path;
    bool warns;
  };
  // A silent exit 1 counts as the user's cancel, while the same exit with a message on the error
  // stream counts as a broken dialog and warns. In the last two cases the dialog would answer, but
  // there is nothing to copy.
  const std::vector<Case> cases = {
      {"cancelled", "exit 1", video, false},
      {"no dialog at all", "echo 'cannot open display:' >&2; exit 1", video, true},
      {"no recording yet", "echo /never", "", true},
      {"recording gone", "echo /never", dir.file("gone.mp4"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevLog::instance().clear();
    saveDialogAnswers(c.dialog);
    script->VideoPath = c.path;
    script->OnSaveToCameraRollButtonClick();
    EXPECT_FALSE(logged("File exported: False")) << "answered on a later frame";
    settle();
    EXPECT_TRUE(logged("File exported: False"));
    EXPECT_EQ(sharing->prompt(), nullptr);
    bool warned = false;
    for (const LogLine& l : DevLog::instance().linesSince(0))
      if (l.level == LogLevel::Warning) warned = true;
    EXPECT_EQ(warned, c.warns);
  }
}

TEST_F(ShareAndSaveTest, SharingAttachesTheFileWithTheTextAndAlwaysOffersTheFolder) {
  mailAnswers(record("mail"));
  script->AudioPath = sound;
  script->OnAudioShareButtonClick();
  settle();
  EXPECT_TRUE(logged("OnShareButtonClick ()"));
  EXPECT_TRUE(logged("Successfully shared items: True"));
  // One argument stands on each line; the title goes out as subject and body, the body with a
  // space at its end.
  EXPECT_EQ(fs::readText(dir.file("mail")),
            "--subject\n3D audio file\n--body\n3D audio file \n--attach\n" + sound + "\n");
  ASSERT_NE(sharing->prompt(), nullptr);
  EXPECT_EQ(sharing->prompt()->choices.at(0), "Open the folder");
  // Declining closes this prompt, so the one met below comes from the second share.
  sharing->answer(1);

  // No mail program: the failure is said, and the folder is still offered.
  mailAnswers("exit 4");
  queue->VideoPath = video;
  queue->OnShareButtonClick();
  settle();
  ASSERT_NE(sharing->prompt(), nullptr);
  EXPECT_EQ(sharing->prompt()->choices.at(0), "Open the folder");
  EXPECT_TRUE(DevLog::instance().contains("could not be shared"));
}

TEST_F(ShareAndSaveTest, NotificationsShowForTheirTimeAndTheFirstToEndHides) {
  SceneObject* audio = script->audioNotification;
  // Shown for 5 s even with no sound file.
  script->OnAudioSaveToCameraRollButtonClick();
  EXPECT_TRUE(audio->ownActive());
  runtime.stepFrames(40);  // 2 s
  script->OnAudioSaveToCameraRollButtonClick();
  runtime.stepFrames(59);  // 4.95 s after the first
  EXPECT_TRUE(audio->ownActive());
  // Now 101 frames, 5.05 s since the first press; the second one alone would run until 7 s. Two
  // frames rather than one keep the check off the exact limit.
  runtime.stepFrames(2);
  EXPECT_FALSE(audio->ownActive()) << "hidden 5 s after the first press, not the second";

  // The queue player's video save does nothing at all without a video.
  DevLog::instance().clear();
  queue->OnSaveToCameraRollButtonClick();
  EXPECT_FALSE(queue->VideoNotification->ownActive());
  EXPECT_EQ(DevLog::instance().size(), 0u);

  // The dialog is cancelled, yet the notification shows: it goes up with the press and does not
  // wait for the outcome.
  saveDialogAnswers("exit 1");
  queue->VideoPath = video;
  queue->OnSaveToCameraRollButtonClick();
  EXPECT_TRUE(queue->VideoNotification->ownActive());
  EXPECT_TRUE(logged("error"));
  // 69 frames are 3.45 s and 71 are 3.55 s, either side of the limit.
  runtime.stepFrames(69);
  EXPECT_TRUE(queue->VideoNotification->ownActive());
  runtime.stepFrames(2);
  EXPECT_FALSE(queue->VideoNotification->ownActive()) << "a video notification stays 3.5 s";
}

}  // namespace
}  // namespace orbitone::test
