/*
 * Gives each test a recording screen that is already playing a generated melody. SetUp builds the
 * screen, writes the song into a temporary folder and starts it, and the accessors reach the
 * player, its audio source and the data folder through that screen.
 */
#pragma once
// The recording screen over a fresh data folder, playing a real MP3 song from its start.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MediaFiles.h"
#include "RecordingScreen.h"
#include "platform/storage/DataFolders.h"
#include "support/TempDir.h"

namespace orbitone::test {

class ScriptRecordingFixture : public ::testing::Test {
 protected:
  static constexpr int kSongRate = 44100;

  void SetUp() override {
    screen = std::make_unique<RecordingScreen>();
    // A skip in SetUp means the test body is not run, but TearDown still is.
    if (!screen->ready()) GTEST_SKIP() << "no GL context on this machine";
    songPath = songs.file("song.mp3");
    ASSERT_TRUE(writeSongMp3(songPath, makeMelody(8.0, kSongRate, 2), 2, kSongRate));
    song = screen->play(songPath);
  }
  // The screen goes first, while the data folder and the song folder still exist.
  void TearDown() override { screen.reset(); }

  Script& player() { return screen->player(); }
  AudioSource& source() { return screen->source(); }
  std::string dataFolder() const { return DataFolders::persistent(); }

  DataDirScope data;
  TempDir songs{"songs"};
  std::string songPath;
  ClipRef song;
  std::unique_ptr<RecordingScreen> screen;
};

}  // namespace orbitone::test
