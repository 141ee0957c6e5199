// Where to save, how to share and how to show a file: the desktop portal through a stand-in on
// a private bus, and the helper-program fallbacks through small scripts that answer the way
// zenity, xdg-email and xdg-open do, so the spawning, reading and reaping are the real ones.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "PortalStandin.h"
#include "platform/desktop/FolderShower.h"
#include "platform/desktop/MailComposer.h"
#include "platform/dialogs/OwnSaveChooser.h"
#include "platform/dialogs/PortalRequest.h"
#include "platform/dialogs/SaveChooser.h"
#include "platform/storage/FileSystem.h"
#include "support/PrivateBus.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// Polls as the frame loop does, one "frame" per millisecond, until the answer is in.
template <typename Dialog>
AskState answer(Dialog& dialog) {
  // Limits the wait, so a dialog that never answers makes the caller's check fail with Open
  // instead of hanging the test run.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (dialog.poll() == AskState::Open && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return dialog.state();
}

// FolderShower has a state type of its own, with Busy in place of Open. Overload resolution
// prefers this plain function to the template for a FolderShower.
FolderShower::State answer(FolderShower& shower) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (shower.poll() == FolderShower::State::Busy && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return shower.state();
}

// The script takes the helper program's place: what it prints, what it writes to stderr and its
// exit code make up the answer.
std::unique_ptr<SaveChooser> script(const std::string& body) {
  return std::make_unique<ProgramSaveChooser>(std::vector<std::string>{"sh", "-c", body});
}

// The title, the suggested file name and the folder to start in, in that order.
const SaveQuestion kQuestion{"Save the video", "recording_1.mp4", "/home/u/Videos"};

TEST(SaveChooserTest, AnswersOfAHelperProgram) {
  struct Case {
    const char* name;
    std::string body;
    AskState state;
    std::string path;
    // A part of the failure text, not the whole of it.
    std::string failureHas;
  };
  // Exit code 1 alone is a cancel, but with "cannot open display" on stderr it means the dialog is
  // unavailable. A program that ends well can still fail, as the relative path does. Spaces and
  // bars stay in the path, while the line ending, CRLF included, is taken off.
  const std::vector<Case> cases = {
      {"a path", "echo '/home/u/My Videos/a|b.mp4'", AskState::Answered,
       "/home/u/My Videos/a|b.mp4", ""},
      {"toolkit chatter on stderr", "echo 'Gtk-Message: x' >&2; printf '/v/a.mp4\\r\\n'",
       AskState::Answered, "/v/a.mp4", ""},
      {"cancel", "exit 1", AskState::Cancelled, "", ""},
      {"no display is not there, not a failure",
       "echo '(zenity:1): Gtk-WARNING **: cannot open display: ' >&2; exit 1",
       AskState::Unavailable, "", "cannot open display"},
      {"a relative answer", "echo a.mp4", AskState::Failed, "", "no usable path"},
      {"other exit codes", "echo broken >&2; exit 5", AskState::Failed, "", "exit 5): broken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto chooser = script(c.body);
    // Opening succeeds even for scripts that go on to fail, because it only starts the program;
    // the outcome arrives through poll.
    ASSERT_TRUE(chooser->open(kQuestion));
    EXPECT_EQ(answer(*chooser), c.state);
    EXPECT_EQ(chooser->path(), c.path);
    EXPECT_NE(chooser->failure().find(c.failureHas), std::string::npos) << chooser->failure();
  }
}

TEST(SaveChooserTest, ZenityIsAskedForASaveDialogAtTheSuggestedPlaceWithNoShellBetween) {
  const std::vector<std::string> command =
      ProgramSaveChooser::zenityCommand({"Save the video", "rec $(touch x).mp4", "/home/u/Videos"});
  // Folder and name are joined into one --filename argument. Each option is one element of the
  // list, so the spaces and the $(touch x) in the name stay plain text.
  EXPECT_EQ(command, (std::vector<std::string>{"zenity", "--file-selection", "--save",
                                               "--title=Save the video",
                                               "--filename=/home/u/Videos/rec $(touch x).mp4"}));
}

TEST(SaveChooserTest, TheDialogGoesOnToTheNextWayWhenOneIsNotThere) {
  std::vector<std::unique_ptr<SaveChooser>> ways;
  ways.push_back(
      std::make_unique<ProgramSaveChooser>(std::vector<std::string>{"orbitone-no-such-dialog"}));
  // Unlike the way before it, this one does start and only then turns out to be unavailable. The
  // dialog has to move on in both cases, at opening and during a later poll.
  ways.push_back(script("echo 'cannot open display: ' >&2; exit 1"));
  ways.push_back(script("echo /v/third.mp4"));
  SaveDialog dialog(std::move(ways));
  ASSERT_TRUE(dialog.open(kQuestion));
  EXPECT_EQ(answer(dialog), AskState::Answered);
  // Points to the way that gave the answer, here the third; the dialog owns it, as the list was
  // moved in.
  ASSERT_NE(dialog.answered(), nullptr);
  EXPECT_EQ(dialog.answered()->path(), "/v/third.mp4");

  std::vector<std::unique_ptr<SaveChooser>> none;
  none.push_back(
      std::make_unique<ProgramSaveChooser>(std::vector<std::string>{"orbitone-no-such-dialog"}));
  SaveDialog nothing(std::move(none));
  // With no way left to try, open itself returns false, and the failure names the program that
  // could not be started.
  EXPECT_FALSE(nothing.open(kQuestion));
  EXPECT_EQ(nothing.state(), AskState::Failed);
  EXPECT_NE(nothing.failure().find("orbitone-no-such-dialog"), std::string::npos)
      << nothing.failure();
}

TEST(SaveChooserTest, RealZenityWithoutADisplayIsNotThere) {
  if (std::system("command -v zenity >/dev/null 2>&1") != 0) GTEST_SKIP() << "no zenity";
  std::vector<std::string> command = ProgramSaveChooser::zenityCommand(kQuestion);
  // env removes the display variables for the helper alone and leaves the test's own environment
  // as it was.
  command.insert(command.begin(), {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"});
  ProgramSaveChooser chooser(command);
  ASSERT_TRUE(chooser.open(kQuestion));
  EXPECT_EQ(answer(chooser), AskState::Unavailable) << chooser.failure();
}

TEST(SaveChooserTest, WithoutASessionBusThePortalIsNotThere) {
  test::SessionAddressScope noBus("");
  PortalSaveChooser portal;
  // Opening still returns true; the missing bus is reported by polling, as Unavailable and not as
  // Failed.
  ASSERT_TRUE(portal.open(kQuestion));
  EXPECT_EQ(answer(portal), AskState::Unavailable);
  EXPECT_NE(portal.failure().find("no session bus"), std::string::npos) << portal.failure();
}

TEST(SaveChooserTest, TheAppsOwnDialogTakesOnlyAFolderThatIsThereAndAPlainName) {
  test::TempDir dir{"own"};
  // Shared by the chooser, which puts the question, and the test, which answers it in place of the
  // app's dialog.
  auto shared = std::make_shared<OwnSaveQuestion>();
  std::vector<std::unique_ptr<SaveChooser>> ways;
  ways.push_back(
      std::make_unique<ProgramSaveChooser>(std::vector<std::string>{"orbitone-no-such-dialog"}));
  ways.push_back(std::make_unique<OwnSaveChooser>(shared));
  SaveDialog dialog(std::move(ways));
  ASSERT_TRUE(dialog.open(kQuestion));
  // The missing program was passed over inside open, so the question is already up before the
  // first poll.
  ASSERT_TRUE(shared->asking());
  EXPECT_EQ(shared->question().suggestedName, "recording_1.mp4");
  // In order: no folder, a folder that does not exist, a relative folder, a name containing a
  // slash, and a name that is the parent folder.
  for (const auto& [folder, name] : {std::pair{std::string(), std::string("a.mp4")},
                                     std::pair{dir.file("missing"), std::string("a.mp4")},
                                     std::pair{std::string("relative"), std::string("a.mp4")},
                                     std::pair{dir.path(), std::string("sub/a.mp4")},
                                     std::pair{dir.path(), std::string("..")}}) {
    EXPECT_FALSE(shared->submit(folder, name)) << folder << " " << name;
    // A refusal leaves a reason to show the user.
    EXPECT_FALSE(shared->problem().empty());
    EXPECT_EQ(dialog.poll(), AskState::Open) << "a refused answer leaves the dialog asking";
  }
  EXPECT_TRUE(shared->submit(dir.path() + "/", "my video.mp4"));
  EXPECT_EQ(dialog.poll(), AskState::Answered);
  // The folder was submitted with a slash at its end, yet the path has one slash before the name,
  // not two.
  EXPECT_EQ(dialog.answered()->path(), dir.path() + "/my video.mp4");

  // The earlier question has been answered, so the shared object can take a new one. Both choosers
  // use it, and the second is refused while the first is still asking.
  OwnSaveChooser first(shared), second(shared);
  ASSERT_TRUE(first.open(kQuestion));
  EXPECT_FALSE(second.open(kQuestion)) << "one question at a time";
  shared->cancel();
  EXPECT_EQ(first.poll(), AskState::Cancelled);
}

TEST(FileUriTest, PathsAndAddresses) {
  // Spaces, # and % are escaped and slashes are kept. An unescaped # would start a fragment and
  // cut the path short, and a bare % would be read as an escape on the way back.
  EXPECT_EQ(fileUriFromPath("/home/u/My Videos/a#1%.mp4"),
            "file:///home/u/My%20Videos/a%231%25.mp4");
  EXPECT_EQ(pathFromFileUri("file:///home/u/My%20Videos/a%231%25.mp4"),
            "/home/u/My Videos/a#1%.mp4");
  EXPECT_EQ(pathFromFileUri("file://localhost/tmp/a"), "/tmp/a");
  // Only an address without a host or with localhost names a file here; another host or scheme
  // gives an empty path.
  EXPECT_EQ(pathFromFileUri("file://elsewhere/tmp/a"), "");
  EXPECT_EQ(pathFromFileUri("https://example.org/a"), "");
}

class PortalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so the tests can use portal without
    // checking it.
    if (bus.address().empty()) GTEST_SKIP() << "dbus-run-session is not installed";
    portal = std::make_unique<test::PortalStandin>(bus.address());
    ASSERT_TRUE(portal->ready());
  }
  test::PrivateBus bus;
  std::unique_ptr<test::PortalStandin> portal;
  test::TempDir dir{"portal"};
};

TEST_F(PortalTest, TheSaveDialogIsAskedWithTheSuggestionAndItsChoiceComesBack) {
  portal->chosenUri = "file:///home/u/Clips/my%20video.mp4";
  PortalSaveChooser chooser(bus.address());
  ASSERT_TRUE(chooser.open(kQuestion));
  ASSERT_EQ(answer(chooser), AskState::Answered) << chooser.failure();
  // The address came back with %20, and the chooser gives the decoded path.
  EXPECT_EQ(chooser.path(), "/home/u/Clips/my video.mp4");
  const auto asked = portal->asked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Save the video");
  EXPECT_EQ(asked[0].currentName, "recording_1.mp4");
  EXPECT_EQ(asked[0].currentFolder, "/home/u/Videos");

  // A response of 1 reads as a cancel. The same chooser is opened again after its first answer, so
  // nothing of that answer may linger.
  portal->response = 1;
  ASSERT_TRUE(chooser.open(kQuestion));
  EXPECT_EQ(answer(chooser), AskState::Cancelled);
}

TEST_F(PortalTest, TheMailComposerGetsTheTextAndTheFileItself) {
  const std::string file = dir.file("clip.wav");
  fs::writeTextAtomically(file, "RIFF and the rest");
  PortalMailComposer composer(bus.address());
  ASSERT_TRUE(composer.open({"A 3D audio file", "3D audio file ", file}));
  ASSERT_EQ(answer(composer), AskState::Answered) << composer.failure();
  const auto asked = portal->asked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].subject, "A 3D audio file");
  EXPECT_EQ(asked[0].body, "3D audio file ");
  EXPECT_EQ(asked[0].attachment, "RIFF and the rest");

  PortalMailComposer missing(bus.address());
  // A file that does not exist is refused at opening, before any polling.
  EXPECT_FALSE(missing.open({"s", "b", dir.file("gone.wav")}));
  EXPECT_EQ(missing.state(), AskState::Failed);
}

TEST_F(PortalTest, TheFileManagerShowsTheFileItself) {
  // The opener program does not exist, so a Shown state can only have come over the bus.
  FolderShower shower({"orbitone-no-such-opener"}, bus.address());
  ASSERT_TRUE(shower.show("/home/u/My Videos/a.mp4"));
  ASSERT_EQ(answer(shower), FolderShower::State::Shown) << shower.failure();
  EXPECT_EQ(shower.shownBy(), "the file manager");
  const auto asked = portal->asked();
  ASSERT_EQ(asked.size(), 1u);
  // The file manager is given the file's own address, escaped, whereas the opener program in the
  // fallback test gets the folder.
  EXPECT_EQ(asked[0].items, std::vector<std::string>{"file:///home/u/My%20Videos/a.mp4"});
}

TEST(ShareFallbackTest, WithoutAPortalTheMailProgramAndTheOpenerAreUsed) {
  test::TempDir dir{"share"};
  test::SessionAddressScope noBus("");
  // The apostrophe and the spaces would break the name apart if it passed through a shell
  // unquoted.
  const std::string file = dir.file("it's a clip.mp4");
  fs::writeTextAtomically(file, "x");
  const std::string argsFile = dir.file("args");
  // Writes each argument on a line of its own, as the program received it.
  const std::string recorder =
      "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argsFile + "'";

  std::vector<std::unique_ptr<MailComposer>> ways;
  ways.push_back(std::make_unique<PortalMailComposer>());
  // With sh -c the word after the script becomes $0, so "$@" holds only the arguments the composer
  // adds, and "xdg-email" is not recorded.
  ways.push_back(std::make_unique<ProgramMailComposer>(
      std::vector<std::string>{"sh", "-c", recorder, "xdg-email"}));
  ShareSheet sheet(std::move(ways));
  ASSERT_TRUE(sheet.open({"A 3D music video", "3d music video!", file}));
  EXPECT_EQ(answer(sheet), AskState::Answered) << sheet.failure();
  // Each option and its value arrive as separate arguments, and the file path as a single one.
  EXPECT_EQ(fs::readText(argsFile),
            "--subject\nA 3D music video\n--body\n3d music video!\n"
            "--attach\n" +
                file + "\n");

  // xdg-email's "no mail program" and a failure.
  for (const auto& [code, state] :
       {std::pair{3, AskState::Unavailable}, std::pair{4, AskState::Failed}}) {
    // The script ignores the arguments added to it, so the exit code alone decides the state.
    ProgramMailComposer composer({"sh", "-c", "exit " + std::to_string(code), "xdg-email"});
    ASSERT_TRUE(composer.open({"s", "b", file}));
    EXPECT_EQ(answer(composer), state) << code;
  }

  FolderShower shower({"sh", "-c", recorder, "xdg-open"});
  ASSERT_TRUE(shower.show(file));
  ASSERT_EQ(answer(shower), FolderShower::State::Shown) << shower.failure();
  // The name is that of the program started, the first word of the command, not the "xdg-open"
  // passed as $0.
  EXPECT_EQ(shower.shownBy(), "sh");
  // The opener gets the folder that holds the file. The script writes its record anew on each run,
  // so nothing of the mail arguments remains.
  EXPECT_EQ(fs::readText(argsFile), dir.path() + "\n");

  FolderShower broken({"sh", "-c", "echo 'no method' >&2; exit 4", "xdg-open"});
  // True because sh did start; the failure shows up when polled and carries what the program wrote
  // to stderr.
  ASSERT_TRUE(broken.show(file));
  EXPECT_EQ(answer(broken), FolderShower::State::Failed);
  EXPECT_NE(broken.failure().find("no method"), std::string::npos) << broken.failure();
}

}  // namespace
}  // namespace orbitone
