#pragma once
// A fresh data folder, real MP3 tones written into it, and the player's screen started on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "PlayerScreen.h"
#include "platform/core/Log.h"
#include "platform/storage/FileSystem.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone::test {

class PlayerFixture : public ::testing::Test {
 protected:
  // Builds the screen and runs its first frame, which is when start-up happens.
  void start() {
    screen.reset();
    screen = std::make_unique<PlayerScreen>();
    screen->frames(1);
  }
  // "Restarting the app": a new runtime and screen over the same data folder.
  void restart() { start(); }

  std::string tone(const std::string& fileName, double hz = 1000.0, double seconds = 1.0,
                   int channels = 2) {
    std::string folder = data.path() + "/music";
    std::filesystem::create_directories(folder);
    std::string path = folder + "/" + fileName;
    EXPECT_TRUE(writeToneMp3(path, hz, seconds, 48000, channels));
    return path;
  }

  void writePlaylistFile(const std::string& name, const std::string& content) {
    fs::createFolder(Playlist::Folder());
    fs::appendText(Playlist::Folder() + name + ".playlist", content);
  }

  Script& player() { return screen->player(); }
  AudioSource& source() { return screen->source(); }

  DataDirScope data;
  std::unique_ptr<PlayerScreen> screen;
};

}  // namespace orbitone::test
