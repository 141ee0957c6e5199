#pragma once
// The real player controller and import components in a runtime over a fresh data folder,
// with a small music tree to import. Dialogs are answered through the in-app browser's model,
// as a user's clicks would answer them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "import/FolderImport.h"
#include "import/PickMusicFilesNew.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/dialogs/BrowserSettings.h"
#include "platform/dialogs/FileBrowser.h"
#include "platform/storage/FileSystem.h"
#include "player/Script.h"
#include "support/TempDir.h"

namespace orbitone::test {

class ImportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DevLog::instance().clear();
    runtime = std::make_unique<Runtime>();
    player = runtime->createObject("Player")->add<Script>();
    player->links.imports = std::make_shared<ImportActivity>();
    picker = runtime->createObject("Picker")->add<PickMusicFilesNew>();
    picker->mainScript = player;
    runtime->stepFrames(1);
  }
  void TearDown() override { runtime.reset(); }

  std::string file(const std::string& relative, const std::string& content = "x") {
    const std::string path = music.file(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << content;
    return path;
  }

  // Frames (yielding to the search thread) until `done`; false after about 10 s.
  bool stepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 10000 && !done(); ++i) {
      runtime->stepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Frames until no search is running any more.
  bool settle() {
    runtime->stepFrames(1);
    return stepUntil([this] { return runningSearch(*player) == nullptr; }) &&
           (runtime->stepFrames(2), true);
  }

  // Answers the open browser with `paths`, as the path field and selection would.
  void choose(const std::vector<std::string>& paths) {
    FileBrowser& b = fileBrowserOf(*runtime);
    ASSERT_TRUE(b.isOpen());
    b.enter(music.path());
    for (const std::string& p : paths) {
      bool found = false;
      for (std::size_t i = 0; i < b.entries().size(); ++i)
        if (b.entries()[i].path == p) {
          b.click(i, /*toggle=*/true);
          found = true;
        }
      ASSERT_TRUE(found) << p << " is not listed in " << b.folder();
    }
    ASSERT_TRUE(b.confirm());
  }

  std::vector<std::string> songNames() const {
    std::vector<std::string> names;
    for (const auto& song : player->_currentPlayList._songs) names.push_back(song->GetName());
    return names;
  }
  std::string playlistFile() const {
    const std::string path = Playlist::Folder() + "Music_playlist.playlist";
    return fs::exists(path) ? fs::readText(path) : std::string("(none)");
  }
  std::size_t logCount(const std::string& fragment) const {
    std::size_t n = 0;
    for (const LogLine& line : DevLog::instance().linesSince(0))
      if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
  }

  DataDirScope data;
  TempDir music{"music"};
  std::unique_ptr<Runtime> runtime;
  Script* player = nullptr;
  PickMusicFilesNew* picker = nullptr;
};

}  // namespace orbitone::test
