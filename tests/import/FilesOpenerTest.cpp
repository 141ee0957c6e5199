// The import object's variants and the clip loader: the settings each writes, the dialogs
// they open, and what their answers add or load. The desktop chooser is a stand-in zenity on
// the PATH (no session bus), so the real chain answers through a real helper program.
#include "import/FilesOpener.h"

#include "ImportFixture.h"
#include "import/AddMusi.h"
#include "import/AudioFileNames.h"
#include "support/AudioFixtures.h"
#include "support/PrivateBus.h"
#include "support/StandinPrograms.h"

namespace orbitone::test {
namespace {

class FilesOpenerTest : public ImportFixture {
 protected:
  bool answered(FilesOpener& opener) {
    return stepUntil([&] { return !opener.pickInProgress(); }) && settle();
  }
  SessionAddressScope noBus{""};
  StandinPrograms programs;
};

TEST_F(FilesOpenerTest, SettingsOfEachWriterTheLastDeciding) {
  // The folder import wrote its settings at set-up.
  BrowserSettingsSnapshot s = fileBrowserOf(*runtime).settings().snapshot();
  EXPECT_EQ(s.excluded, (std::vector<std::string>{".lnk", ".tmp", ".zip", ".rar", ".exe"}));
  ASSERT_EQ(s.filters.size(), 3u);
  EXPECT_TRUE(s.filters[0].allFiles());
  EXPECT_EQ(s.filters[1].name, "All audio");
  EXPECT_EQ(s.filters[1].extensions, audioAndPlaylistExtensions());
  EXPECT_EQ(s.filters[2].name, "Music");
  EXPECT_EQ(s.filters[2].extensions, std::vector<std::string>{".mp3"});
  // ".mp3" is preferred, and "All audio" is the first filter listing it.
  EXPECT_EQ(s.defaultFilter(), 1u);
  ASSERT_EQ(s.shortcuts.size(), 2u);
  EXPECT_EQ(s.shortcuts[0].name, "Phone Storage");
  EXPECT_EQ(s.shortcuts[0].path, "/sdcard/");
  EXPECT_EQ(s.shortcuts[1].name, "All Drives");
  EXPECT_EQ(s.shortcuts[1].path, "/storage/");

  // The import object, made later, takes the all-files filter away; the links stay.
  FilesOpener opener(*player);
  s = fileBrowserOf(*runtime).settings().snapshot();
  ASSERT_EQ(s.filters.size(), 2u);
  EXPECT_EQ(s.filters[0].name, "All audio");
  EXPECT_EQ(s.filters[1].name, "Music");
  EXPECT_EQ(s.defaultFilter(), 0u);
  EXPECT_EQ(s.shortcuts.size(), 2u);

  // FileSelect's wider filter, all files again, the default extension as it was.
  opener.FileSelect();
  s = fileBrowserOf(*runtime).settings().snapshot();
  ASSERT_EQ(s.filters.size(), 3u);
  EXPECT_EQ(s.filters[2].extensions,
            (std::vector<std::string>{".mp3", ".ogg", ".wav", ".aiff", ".aif", ".mod", ".it",
                                      ".s3m", ".xm", ".aac"}));
  EXPECT_EQ(s.defaultExtension, ".mp3");
  // The open dialog shows the settings it opened with.
  EXPECT_EQ(fileBrowserOf(*runtime).filters().size(), 3u);
  EXPECT_EQ(fileBrowserOf(*runtime).request().title, "Load Files and Folders");
  EXPECT_EQ(fileBrowserOf(*runtime).request().confirmText, "Load");
}

TEST_F(FilesOpenerTest, FolderExplorerSearchesDeepAndSavesFileSelectStaysFlat) {
  file("album/a.mp3");
  file("album/sub/b.flac");
  FilesOpener opener(*player);

  opener.FileSelect();
  choose({music.file("album")});
  ASSERT_TRUE(settle());
  EXPECT_EQ(songNames(), std::vector<std::string>{"a.mp3"});
  EXPECT_EQ(logCount("True"), 1u);
  EXPECT_EQ(playlistFile(), "(none)") << "FileSelect saves nothing";

  opener.FileSelect();
  fileBrowserOf(*runtime).cancel();
  ASSERT_TRUE(settle());
  EXPECT_EQ(logCount("False"), 1u);

  opener.OpenFolderExplorer();
  EXPECT_EQ(fileBrowserOf(*runtime).request().title, "Load Songs and Folders");
  EXPECT_EQ(fileBrowserOf(*runtime).request().confirmText, "Add");
  choose({music.file("album")});
  ASSERT_TRUE(settle());
  EXPECT_EQ(songNames(), (std::vector<std::string>{"a.mp3", "b.flac"}));
  EXPECT_NE(playlistFile().find(music.file("album/sub/b.flac")), std::string::npos);

  // Paths handed straight to the answer are checked like any other.
  opener.DialogResponse({music.file("gone.mp3")});
  ASSERT_TRUE(settle());
  EXPECT_EQ(logCount("Not added: " + music.file("gone.mp3") + " does not exist"), 1u);
}

TEST_F(FilesOpenerTest, SystemPickerAnswersAreCheckedPathByPath) {
  const std::string a = file("a.mp3");
  const std::string b = file("b.wav");
  const std::string notes = file("notes.txt");
  programs.add("zenity", "printf '%s\\n' '" + a + "' '" + music.file("gone.mp3") + "' '" + notes +
                             "' '" + b + "'");
  FilesOpener opener(*player);
  opener.PickFiles();
  EXPECT_EQ(logCount("Permission result: Granted"), 1u) << "logged before any answer";
  ASSERT_TRUE(answered(opener));
  EXPECT_EQ(songNames(), (std::vector<std::string>{"a.mp3", "b.wav"}));
  EXPECT_EQ(logCount("Not added: " + music.file("gone.mp3") + " does not exist"), 1u);
  EXPECT_EQ(logCount("Not added: " + notes + " is not an audio file"), 1u);

  programs.add("zenity", "exit 1");
  opener.PickFiles();
  ASSERT_TRUE(answered(opener));
  EXPECT_EQ(logCount("Operation cancelled"), 1u);

  // A second pick while one is open still answers for the permission, and opens nothing.
  const std::string go = music.file("go");
  programs.add("zenity", "while [ ! -e '" + go + "' ]; do sleep 0.01; done; exit 1");
  opener.PickFiles();
  ASSERT_TRUE(opener.pickInProgress());
  opener.PickFiles();
  EXPECT_EQ(logCount("Permission result: Granted"), 4u);
  file("go");
  ASSERT_TRUE(answered(opener));
  EXPECT_EQ(logCount("Operation cancelled"), 2u) << "the second call opened a picker of its own";
}

TEST_F(FilesOpenerTest, TheSinglePickTakesAnyExistingFileOnce) {
  const std::string notes = file("notes.txt");
  // The stand-in waits for a file to appear, so a second call is made while it is busy.
  const std::string go = music.file("go");
  programs.add("zenity", "while [ ! -e '" + go + "' ]; do sleep 0.01; done; echo '" + notes + "'");
  FilesOpener opener(*player);
  opener.OpenFilesNew();
  ASSERT_TRUE(opener.pickInProgress());
  opener.OpenFilesNew();  // does nothing
  file("go");
  ASSERT_TRUE(answered(opener));
  EXPECT_EQ(songNames(), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(logCount("Picked file: " + notes), 1u);

  programs.add("zenity", "echo '" + music.file("gone.ogg") + "'");
  opener.OpenFilesNew();
  ASSERT_TRUE(answered(opener));
  EXPECT_EQ(songNames().size(), 1u);
  EXPECT_EQ(logCount("Not added: " + music.file("gone.ogg") + " does not exist"), 1u);
}

TEST_F(FilesOpenerTest, ClipLoaderNamesDecodedClipsAndHandsThemOn) {
  for (const auto& [path, name] :
       std::vector<std::pair<std::string, std::string>>{{"/a/song.flac", "song"},
                                                        {"/a/b.mp3.mp3", "b"},
                                                        {"x.mp3.bak.mp3", "x.bak"},
                                                        {"/a/noext", "noext"}})
    EXPECT_EQ(AddMusi::clipName(path), name) << path;

  file("album/sub/deep.mp3");
  ASSERT_TRUE(writeToneMp3(music.file("album/tone.mp3"), 440.0, 0.3));
  auto* loader = runtime->createObject("Loader")->add<AddMusi>();
  std::vector<std::string> handed;
  loader->onClip = [&](const ClipRef& clip, const std::string& path) {
    handed.push_back(clip->name());
    EXPECT_EQ(path, music.file("album/tone.mp3"));
  };
  loader->FileSelect();
  choose({music.file("album")});
  ASSERT_TRUE(stepUntil([&] { return !handed.empty(); }));
  EXPECT_EQ(handed, std::vector<std::string>{"tone"});
  ASSERT_EQ(loader->clips.size(), 1u);
  EXPECT_GT(loader->clips[0]->lengthSeconds(), 0.25);
}

}  // namespace
}  // namespace orbitone::test
