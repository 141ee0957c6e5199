// Where files go: the user's Music and Videos folders under the names user-dirs.dirs gives them
// (localised), and the settings under $XDG_CONFIG_HOME, moved there from the data folder once.
#include "platform/storage/UserFolders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/KeyValueStore.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

namespace stdfs = std::filesystem;

// Sets an environment variable for the life of the object, then puts back what was there.
class EnvScope {
 public:
  EnvScope(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvScope() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserFoldersTest, TheDesktopsLocalisedNamesThenTheUsualOnes) {
  test::TempDir home{"home"};
  EnvScope h("HOME", home.path());
  EnvScope c("XDG_CONFIG_HOME", home.file("config"));
  stdfs::create_directories(home.file("config"));
  stdfs::create_directories(home.file("Musik"));
  stdfs::create_directories(home.file("Videos"));
  std::ofstream(home.file("config/user-dirs.dirs"))
      << "# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n"
         "XDG_VIDEOS_DIR=\"$HOME/Filme\"\nXDG_DESKTOP_DIR=\"$HOME/\"\n";
  EXPECT_EQ(userFolder(UserFolder::Music), home.file("Musik"));
  // Named but not there: the usual name, when that exists.
  EXPECT_EQ(userFolder(UserFolder::Videos), home.file("Videos"));
  // Turned off ("$HOME/") and no Desktop folder: none.
  EXPECT_EQ(userFolder(UserFolder::Desktop), "");
  EXPECT_EQ(homeFolderPath(), home.path());
}

TEST(UserFoldersTest, SettingsLiveUnderTheConfigFolderAndMoveThereOnce) {
  test::TempDir home{"home"};
  EnvScope h("HOME", home.path());
  EnvScope d("XDG_DATA_HOME", home.file("data"));
  EnvScope c("XDG_CONFIG_HOME", home.file("config"));
  EnvScope noDataDir("ORBITONE_DATA_DIR", "");
  unsetenv("ORBITONE_DATA_DIR");
  DataFolders::setDataDir("");
  EXPECT_EQ(DataFolders::settings(), home.file("config") + "/orbitone");
  EXPECT_EQ(DataFolders::persistent(), home.file("data") + "/orbitone");

  // An earlier version's store in the data folder is moved over, values and all.
  fs::createFolder(DataFolders::persistent());
  fs::writeTextAtomically(DataFolders::persistent() + "/store.json", "{\"Azff\": 1}\n");
  KeyValueStore store = KeyValueStore::openSettings();
  EXPECT_EQ(store.get("Azff", 0), 1);
  EXPECT_TRUE(fs::exists(home.file("config/orbitone/store.json")));
  EXPECT_FALSE(fs::exists(DataFolders::persistent() + "/store.json"));

  // A run given a data folder keeps its settings in it.
  DataFolders::setDataDir(home.file("run"));
  EXPECT_EQ(DataFolders::settings(), home.file("run"));
  DataFolders::setDataDir("");
}

}  // namespace
}  // namespace orbitone
