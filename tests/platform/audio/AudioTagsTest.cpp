// Tags and lengths read from real files of every kind the player takes, written by the ffmpeg
// program with tags set; nothing is decoded.
#include "platform/audio/AudioTags.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/TempDir.h"

namespace orbitone {
namespace {

// A 3-second tone in `name`'s format, tagged unless `tagged` is false. False when ffmpeg
// could not write it.
bool writeTone(const std::string& path, bool tagged, const std::string& extra = "") {
  std::string command =
      "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=440:duration=3 -ac 2 " + extra;
  if (tagged)
    command +=
        " -metadata title='A Tone' -metadata artist='The Artist' -metadata album='Some Album'";
  return std::system((command + " '" + path + "'").c_str()) == 0;
}

TEST(AudioTagsTest, EveryKindGivesItsTagsAndLength) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
  test::TempDir dir{"tags"};
  for (const char* name : {"a.mp3", "a.flac", "a.ogg", "a.opus", "a.m4a", "a.wav", "a.aiff"}) {
    const std::string path = dir.file(name);
    // AIFF keeps artist and album in an ID3 chunk, as taggers write them.
    ASSERT_TRUE(writeTone(path, true, std::string(name) == "a.aiff" ? "-write_id3v2 1" : ""))
        << name;
    const std::optional<AudioTags> tags = readAudioTags(path);
    ASSERT_TRUE(tags.has_value()) << name;
    EXPECT_EQ(tags->title, "A Tone") << name;
    EXPECT_EQ(tags->artist, "The Artist") << name;
    EXPECT_EQ(tags->album, "Some Album") << name;
    EXPECT_NEAR(tags->durationSeconds, 3.0, 0.1) << name;
  }
}

TEST(AudioTagsTest, MissingTagsUnreadableFilesAndLengthFromTheBitRate) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
  test::TempDir dir{"tags"};
  // No header that states the length: it follows from the constant bit rate.
  const std::string plain = dir.file("plain.mp3");
  ASSERT_TRUE(writeTone(plain, false, "-b:a 128k -write_xing 0 -id3v2_version 0"));
  std::optional<AudioTags> tags = readAudioTags(plain);
  ASSERT_TRUE(tags.has_value());
  EXPECT_TRUE(tags->title.empty() && tags->artist.empty() && tags->album.empty());
  EXPECT_NEAR(tags->durationSeconds, 3.0, 0.15);
  EXPECT_EQ(songDisplayText(*tags, "plain.mp3"), "plain.mp3");

  std::ofstream(dir.file("notes.txt")) << "not audio at all";
  EXPECT_FALSE(readAudioTags(dir.file("notes.txt")).has_value());
  EXPECT_FALSE(readAudioTags(dir.file("missing.flac")).has_value());

  AudioTags titled;
  titled.title = "T";
  EXPECT_EQ(songDisplayText(titled, "f.mp3"), "T");
  titled.artist = "A";
  EXPECT_EQ(songDisplayText(titled, "f.mp3"), "T - A");
}

}  // namespace
}  // namespace orbitone
