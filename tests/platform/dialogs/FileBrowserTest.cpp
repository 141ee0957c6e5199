// The in-app browser's model on a real folder tree: what it lists under each filter, how
// clicks and keys select, what the path field accepts, and what an answer holds.
#include "platform/dialogs/FileBrowser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace orbitone {
namespace {

namespace stdfs = std::filesystem;

class FileBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.mp3", "A.MP3", "c.flac", "notes.txt", "setup.exe", ".hidden.mp3",
                             "Zed/inner.mp3", "albums/x.mp3"}) {
      const std::string path = dir.file(name);
      stdfs::create_directories(stdfs::path(path).parent_path());
      std::ofstream(path) << "x";
    }
    settings.excluded = {normaliseExtension("EXE")};
    settings.filters = {{"All files", {}},
                        {"Music", {normaliseExtension("mp3")}},
                        {"Audio files", {".mp3", ".flac"}}};
    settings.defaultExtension = ".mp3";
  }

  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const BrowserEntry& e : browser.entries()) n.push_back(e.name);
    return n;
  }

  BrowserRequest request(BrowseFor target, bool multiple) const {
    BrowserRequest r;
    r.target = target;
    r.multiple = multiple;
    r.initialFolder = dir.path();
    r.title = "Pick";
    r.confirmText = "Load";
    return r;
  }

  test::TempDir dir{"browser"};
  BrowserSettingsSnapshot settings;
  FileBrowser browser;
};

TEST_F(FileBrowserTest, ListsFoldersFirstUnderTheDefaultFilterAndEachOther) {
  ASSERT_TRUE(browser.open(request(BrowseFor::FilesAndFolders, true), settings));
  EXPECT_FALSE(browser.open(request(BrowseFor::Files, false), settings)) << "already open";
  // ".mp3" chose "Music"; extensions match in any case; hidden and excluded files never show.
  EXPECT_EQ(browser.filterIndex(), 1u);
  EXPECT_EQ(names(), (std::vector<std::string>{"albums", "Zed", "A.MP3", "b.mp3"}));
  browser.chooseFilter(2);
  EXPECT_EQ(names(), (std::vector<std::string>{"albums", "Zed", "A.MP3", "b.mp3", "c.flac"}));
  browser.chooseFilter(0);
  EXPECT_EQ(names(),
            (std::vector<std::string>{"albums", "Zed", "A.MP3", "b.mp3", "c.flac", "notes.txt"}));
  browser.cancel();
  // Choosing folders lists no files at all.
  browser.close();
  ASSERT_TRUE(browser.open(request(BrowseFor::Folders, false), settings));
  EXPECT_EQ(names(), (std::vector<std::string>{"albums", "Zed"}));
}

TEST_F(FileBrowserTest, ClicksAndKeysSelect) {
  ASSERT_TRUE(browser.open(request(BrowseFor::FilesAndFolders, true), settings));
  // albums, Zed, A.MP3, b.mp3
  browser.click(2);
  browser.click(3, /*toggle=*/true);
  EXPECT_EQ(browser.selectionCount(), 2u);
  browser.click(2, true);
  EXPECT_FALSE(browser.selected(2));
  browser.click(0);
  browser.click(2, false, /*range=*/true);
  EXPECT_EQ(browser.selectionCount(), 3u);
  browser.moveCursor(1);
  EXPECT_EQ(browser.cursor(), 3u);
  EXPECT_EQ(browser.selectionCount(), 1u);
  browser.moveCursor(-1, /*extend=*/true);
  EXPECT_EQ(browser.selectionCount(), 2u);
  browser.moveCursor(99);
  EXPECT_EQ(browser.cursor(), 3u);
  browser.selectAll();
  EXPECT_EQ(browser.selectionCount(), 4u);
  ASSERT_TRUE(browser.confirm());
  EXPECT_EQ(browser.chosen(), (std::vector<std::string>{dir.file("albums"), dir.file("Zed"),
                                                        dir.file("A.MP3"), dir.file("b.mp3")}));

  // One at a time when the request says so: Ctrl and Shift clicks select just one.
  browser.close();
  ASSERT_TRUE(browser.open(request(BrowseFor::Files, false), settings));
  browser.click(2);
  browser.click(3, true);
  browser.selectAll();
  EXPECT_EQ(browser.selectionCount(), 1u);
}

TEST_F(FileBrowserTest, FoldersOpenAndAnswersFollowTheRequest) {
  ASSERT_TRUE(browser.open(request(BrowseFor::Files, true), settings));
  browser.activate(0);  // albums
  EXPECT_EQ(browser.folder(), dir.file("albums"));
  EXPECT_EQ(names(), std::vector<std::string>{"x.mp3"});
  browser.up();
  EXPECT_EQ(browser.folder(), dir.path());
  // Files only: nothing selected is no answer, and a folder is not one either.
  EXPECT_FALSE(browser.confirm());
  browser.click(0);
  EXPECT_FALSE(browser.confirm());
  EXPECT_FALSE(browser.message().empty());
  EXPECT_TRUE(browser.isOpen());
  browser.activate(3);  // b.mp3: chosen at once
  EXPECT_EQ(browser.state(), FileBrowser::State::Chosen);
  EXPECT_EQ(browser.chosen(), std::vector<std::string>{dir.file("b.mp3")});

  // Files and folders with nothing selected: the folder shown is the answer.
  browser.close();
  ASSERT_TRUE(browser.open(request(BrowseFor::FilesAndFolders, true), settings));
  browser.enter(dir.file("Zed"));
  ASSERT_TRUE(browser.confirm());
  EXPECT_EQ(browser.chosen(), std::vector<std::string>{dir.file("Zed")});

  // The next dialog starts where the last one was, unless told otherwise.
  browser.close();
  BrowserRequest again = request(BrowseFor::Files, false);
  again.initialFolder.clear();
  ASSERT_TRUE(browser.open(again, settings));
  EXPECT_EQ(browser.folder(), dir.file("Zed"));
}

TEST_F(FileBrowserTest, PathFieldEntersChoosesOrRefuses) {
  ASSERT_TRUE(browser.open(request(BrowseFor::Files, true), settings));
  browser.pathField = "albums";
  browser.submitPath();
  EXPECT_EQ(browser.folder(), dir.file("albums"));
  EXPECT_TRUE(browser.pathField.empty());

  browser.pathField = dir.file("nothing-here.mp3");
  browser.submitPath();
  EXPECT_TRUE(browser.isOpen());
  EXPECT_EQ(browser.message(), "No such file or folder: " + dir.file("nothing-here.mp3"));

  browser.pathField = "../c.flac";  // any existing file, whatever the filter
  browser.submitPath();
  ASSERT_EQ(browser.state(), FileBrowser::State::Chosen);
  EXPECT_EQ(browser.chosen(), std::vector<std::string>{dir.file("c.flac")});
}

TEST_F(FileBrowserTest, AnUnreadableFolderKeepsTheListing) {
  ASSERT_TRUE(browser.open(request(BrowseFor::Files, true), settings));
  EXPECT_FALSE(browser.enter(dir.file("b.mp3")));  // not a folder
  EXPECT_EQ(browser.folder(), dir.path());
  EXPECT_EQ(names().size(), 4u);
  EXPECT_TRUE(browser.message().starts_with("Cannot open " + dir.file("b.mp3")));
}

TEST(BrowserSettingsTest, ExtensionsAreOneSpellingAndTheLastWriterDecides) {
  EXPECT_EQ(normaliseExtension("mp3"), ".mp3");
  EXPECT_EQ(normaliseExtension(".MP3"), ".mp3");
  EXPECT_EQ(extensionOf("/a.b/C.FlAc"), ".flac");
  EXPECT_EQ(extensionOf("/a.b/noext"), "");
  EXPECT_EQ(extensionOf(".bashrc"), "");

  BrowserSettings settings;
  settings.excludeExtensions({"zip", ".TMP"});
  settings.useFilters(true, {{"Music", {"mp3"}}, {"Lossless", {"FLAC", ".wav"}}});
  settings.preferFilter("wav");
  EXPECT_TRUE(settings.addShortcut("Phone Storage", "/sdcard/"));
  EXPECT_FALSE(settings.addShortcut("Phone Storage", "/elsewhere/"));
  BrowserSettingsSnapshot s = settings.snapshot();
  EXPECT_EQ(s.excluded, (std::vector<std::string>{".zip", ".tmp"}));
  ASSERT_EQ(s.filters.size(), 3u);
  EXPECT_TRUE(s.filters[0].allFiles());
  EXPECT_EQ(s.filters[2].extensions, (std::vector<std::string>{".flac", ".wav"}));
  EXPECT_EQ(s.defaultFilter(), 2u);
  EXPECT_EQ(s.filters[2].label(), "Lossless (.flac, .wav)");

  // A later writer replaces the filters and exclusions; the preferred extension and the
  // links stay until someone writes them.
  settings.useFilters(false, {{"Music", {".mp3"}}});
  settings.excludeExtensions({});
  s = settings.snapshot();
  EXPECT_EQ(s.filters.size(), 1u);
  EXPECT_TRUE(s.excluded.empty());
  EXPECT_EQ(s.defaultExtension, ".wav");
  EXPECT_EQ(s.defaultFilter(), 0u);
  EXPECT_EQ(s.shortcuts.size(), 1u);
}

}  // namespace
}  // namespace orbitone
