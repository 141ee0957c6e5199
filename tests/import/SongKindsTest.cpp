// What every way of adding music takes: each kind of sound file the decoder reads (encoded
// here with FFmpeg's own encoders and checked to decode), files known only by their content,
// song lists (M3U, M3U8, PLS) with relative and absolute entries, the browser's filter, and the
// desktop entry's types.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "import/AudioFileNames.h"
#include "import/FolderScan.h"
#include "import/SongListFiles.h"
#include "platform/audio/AudioProbe.h"
#include "support/AudioEncode.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

namespace stdfs = std::filesystem;

// One file to encode: container and encoder go to FFmpeg by name, and the extension carries its
// dot because it is appended straight to "album/other". Keep extensions in the table distinct: two
// equal ones would give the same path, and the later file would replace the earlier.
struct Kind {
  const char* container;
  const char* encoder;
  const char* extension;
  // Used both to make the tone and to encode it, so the two agree. Opus takes 48000 but not 44100,
  // hence the webm row.
  int sampleRate;
};

// The kinds beyond the everyday ones, each as another player or a recorder writes it.
const std::vector<Kind> kLessCommonKinds = {
    {"asf", "wmav2", ".wma", 44100},      {"matroska", "flac", ".mka", 44100},
    {"webm", "libopus", ".webm", 48000},  {"wv", "wavpack", ".wv", 44100},
    {"caf", "alac", ".caf", 44100},       {"ac3", "ac3", ".ac3", 48000},
    {"mp2", "mp2", ".mp2", 44100},        {"ipod", "aac", ".m4b", 44100},
    {"tta", "tta", ".tta", 44100},        {"au", "pcm_s16be", ".au", 22050},
    {"mp3", "libmp3lame", ".mp3", 44100},
};

class SongKindsTest : public ::testing::Test {
 protected:
  // The parent folders are made first because an ofstream does not create them and would write
  // nothing, without an error here.
  std::string write(const std::string& relative, const std::string& text) {
    const std::string path = dir.file(relative);
    stdfs::create_directories(stdfs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The name does not choose the format: container and encoder do, so a path without an extension
  // still gets real FLAC by default.
  std::string tone(const std::string& relative, const char* container = "flac",
                   const char* encoder = "flac", int rate = 44100) {
    const std::string path = dir.file(relative);
    stdfs::create_directories(stdfs::path(path).parent_path());
    // EXPECT rather than ASSERT, since ASSERT needs a void function. After a failed encode the
    // path is still returned and the test goes on.
    EXPECT_TRUE(
        test::writeEncoded(path, container, encoder, test::makeTone(440.0, 0.3, rate, 2), 2, rate));
    return path;
  }
  test::TempDir dir{"kinds"};
};

TEST_F(SongKindsTest, EveryKindTheDecoderReadsIsTakenFromAFolderAndDecodes) {
  std::set<std::string> expected;
  for (const test::EncodedKind& k : test::everyReadableKind())
    expected.insert(
        tone(std::string("album/song") + k.extension, k.container, k.encoder, k.sampleRate));
  // Another stem than "song", so an extension present in both tables gives two files instead of
  // one overwriting the other.
  for (const Kind& k : kLessCommonKinds)
    expected.insert(
        tone(std::string("album/other") + k.extension, k.container, k.encoder, k.sampleRate));
  write("album/cover.jpg", "not a song");
  write("album/notes.txt", "not a song");

  const ScanResult r = scanChosenPaths({dir.file("album")}, {});
  // Compared as sets, so the order in which the folder is walked does not matter; the picture and
  // the text file must be absent for the two to be equal.
  EXPECT_EQ(std::set<std::string>(r.songs.begin(), r.songs.end()), expected);
  for (const std::string& path : expected) {
    EXPECT_TRUE(isAudioFileName(path)) << path;
    // No type is passed on from the name, so the probe has only the content to go by.
    const AudioProbe probe = probeAudioFile(path, AudioType::Unknown);
    EXPECT_TRUE(probe.readable) << path << ": " << probe.error;
  }
}

TEST_F(SongKindsTest, ANameThatTellsNothingIsReadByItsContent) {
  const std::string bare = tone("in/Track 01");
  // The dot makes ". Intro" look like an extension to a path parser; the name must still count as
  // one that tells nothing.
  const std::string dotted = tone("in/01. Intro");
  write("in/README", "plain text, no sound");
  write("in/notes.nfo", "a foreign extension is not opened");
  const ScanResult walked = scanChosenPaths({dir.file("in")}, {});
  EXPECT_EQ(std::set<std::string>(walked.songs.begin(), walked.songs.end()),
            (std::set<std::string>{bare, dotted}));
  // Chosen one by one: the same answer, and the others are named as not audio.
  const ScanResult chosen =
      scanChosenPaths({bare, dir.file("in/README"), dir.file("in/notes.nfo")}, {});
  EXPECT_EQ(chosen.songs, std::vector<std::string>{bare});
  // README has no extension and no sound, notes.nfo has a foreign extension; both are reported
  // when chosen by name.
  EXPECT_EQ(chosen.skipped.size(), 2u);
}

TEST_F(SongKindsTest, SongListsGiveTheSongsTheyNameInTheirOrder) {
  const std::string a = tone("music/a.flac");
  const std::string b = tone("music/sub/b.flac");
  const std::string c = tone("elsewhere/c é.flac");
  const std::string noAudio = write("music/readme.txt", "x");
  // Mixes what such lists contain: comment lines, a blank line, both line endings, a relative and
  // an absolute path, and a file URL whose %20 and %C3%A9 must decode to a space and é. The last
  // three entries are a stream, a file that does not exist and a file without sound, and each must
  // end up in a different part of the result.
  write("music/list.m3u",
        "#EXTM3U\n#EXTINF:1,B\nsub/b.flac\n\n" + a + "\r\nfile://" + dir.path() +
            "/elsewhere/c%20%C3%A9.flac\nhttp://radio.example/stream\nmissing.flac\nreadme.txt\n");
  // Starts with a UTF-8 byte order mark, which must not become part of the first path. The "../"
  // is resolved from the list's own folder, and the result must equal the plain path in c.
  write("music/list.m3u8", "\xEF\xBB\xBF../elsewhere/c é.flac\r\nsub/b.flac\r\n");
  // Entries go by their number, not their line: File2, File1, file10 must come out as 1, 2, 10,
  // which is a, b, c. Compared as text, 10 would come before 2. The lower-case key counts too.
  write("music/list.pls", "[playlist]\nFile2=sub/b.flac\nTitle2=B\nFile1=" + a +
                              "\nfile10=../elsewhere/c é.flac\n"
                              "NumberOfEntries=3\nVersion=2\n");

  const ScanResult m3u = scanChosenPaths({dir.file("music/list.m3u")}, {});
  EXPECT_EQ(m3u.songs, (std::vector<std::string>{b, a, c}));
  EXPECT_EQ(m3u.missing, std::vector<std::string>{dir.file("music/missing.flac")});
  EXPECT_EQ(m3u.skipped, std::vector<std::string>{noAudio});
  ASSERT_EQ(m3u.warnings.size(), 1u);
  EXPECT_NE(m3u.warnings[0].find("http://radio.example/stream"), std::string::npos);

  EXPECT_EQ(scanChosenPaths({dir.file("music/list.m3u8")}, {}).songs,
            (std::vector<std::string>{c, b}));
  EXPECT_EQ(scanChosenPaths({dir.file("music/list.pls")}, {}).songs,
            (std::vector<std::string>{a, b, c}));

  // Inside a chosen folder a list is not followed: the folder's own songs come in once each.
  const ScanResult folder = scanChosenPaths({dir.file("music")}, {});
  // c lies outside this folder and only the lists name it, so its absence shows that they were not
  // followed.
  EXPECT_EQ(std::set<std::string>(folder.songs.begin(), folder.songs.end()),
            (std::set<std::string>{a, b}));
  EXPECT_TRUE(readSongListFile(dir.file("music/gone.m3u")).error.size() > 0);
}

TEST_F(SongKindsTest, AFolderGivesWhatTheBrowsersFilterShowed) {
  const std::string mp3 = tone("f/a.mp3", "mp3", "libmp3lame");
  tone("f/b.flac");
  ScanRules onlyMp3;
  // With the default rules, as in the second scan below, both files come in; naming one extension
  // narrows the folder to it.
  onlyMp3.folderExtensions = {".mp3"};
  EXPECT_EQ(scanChosenPaths({dir.file("f")}, onlyMp3).songs, std::vector<std::string>{mp3});
  EXPECT_EQ(scanChosenPaths({dir.file("f")}, {}).songs.size(), 2u);
}

TEST(DesktopEntryTest, OffersEveryKindAndSongListTheAppReads) {
  const stdfs::path repo = stdfs::path(ORBITONE_SOURCE_DIR);
  std::ifstream in(repo / "data" / "org.orbitone.Orbitone.desktop");
  ASSERT_TRUE(in);
  std::string line;
  std::set<std::string> offered;
  while (std::getline(in, line)) {
    // rfind from position 0 matches only at the start of the line; the prefix is 9 characters
    // long, which substr below cuts off.
    if (line.rfind("MimeType=", 0) != 0) continue;
    std::stringstream types(line.substr(9));
    for (std::string t; std::getline(types, t, ';');) offered.insert(t);
  }
  // Checked one way only: a type the app reads must be offered, while extra types in the entry do
  // not fail the test. A kind added to audioKinds() therefore needs its media types in the desktop
  // file as well.
  for (const AudioKind& kind : audioKinds())
    for (const std::string& type : kind.mediaTypes) EXPECT_TRUE(offered.count(type)) << type;
  for (const char* type : {"audio/x-mpegurl", "audio/x-scpls"}) EXPECT_TRUE(offered.count(type));
}

}  // namespace
}  // namespace orbitone
