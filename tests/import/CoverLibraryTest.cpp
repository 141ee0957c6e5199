// Covers read from both places a library keeps them: the picture inside a song's file (PNG in
// FLAC, JPEG in an MP3's tags) and the cover image of its folder; shrunk, shared by the songs of
// one album, and written to the cache folder for the desktop's media controls.
#include "import/CoverLibrary.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/TempDir.h"

namespace orbitone {
namespace {

namespace stdfs = std::filesystem;

// ffmpeg is kept from reading the terminal and overwrites without asking, so it cannot stall the
// test; only exit status 0 counts as success.
bool run(const std::string& command) {
  return std::system(("ffmpeg -nostdin -loglevel error -y " + command).c_str()) == 0;
}

class CoverLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
    // Keeps the cache inside the test's folder. The library member already exists at this point,
    // so the test relies on the variable being read after construction.
    setenv("XDG_CACHE_HOME", dir.file("cache").c_str(), 1);
    stdfs::create_directories(dir.file("album"));
    stdfs::create_directories(dir.file("bare"));
  }
  void TearDown() override { unsetenv("XDG_CACHE_HOME"); }
  std::string picture(const std::string& name, const char* colour, int w, int h) {
    const std::string path = dir.file(name);
    EXPECT_TRUE(run("-f lavfi -i color=" + std::string(colour) + ":s=" + std::to_string(w) + "x" +
                    std::to_string(h) + ":d=0.1 -frames:v 1 '" + path + "'"));
    return path;
  }
  // Half a second of tone, with the picture as a second input if one is given. Its stream is
  // copied, not encoded again, which is what lets the cached file be compared byte for byte with
  // the original.
  std::string song(const std::string& name, const std::string& attached = "") {
    const std::string path = dir.file(name);
    const std::string withPicture =
        attached.empty()
            ? ""
            : " -i '" + attached + "' -map 0 -map 1 -c:v copy -disposition:v attached_pic";
    EXPECT_TRUE(
        run("-f lavfi -i sine=duration=0.5" + withPicture + " -id3v2_version 3 '" + path + "'"));
    return path;
  }
  // The first find() asks for the cover, the wait lets the work finish, collect() takes in the
  // result and the second find() returns it. The static empty cover keeps the returned reference
  // valid after a failure.
  const SongCover& coverOf(const std::string& path) {
    library.find(path);
    library.waitUntilIdle();
    library.collect();
    const SongCover* cover = library.find(path);
    EXPECT_TRUE(cover) << path;
    static const SongCover none;
    return cover ? *cover : none;
  }
  static std::array<int, 3> centre(const RgbaPicture& p) {
    // Rows of four bytes a pixel: for 64 by 48 this is (24 * 64 + 32) * 4 = 6272, where the red
    // byte stands.
    const std::size_t at = (static_cast<std::size_t>(p.height / 2) * p.width + p.width / 2) * 4;
    return {p.pixels[at], p.pixels[at + 1], p.pixels[at + 2]};
  }
  // Declared before the library, so the folder outlives it.
  test::TempDir dir{"covers"};
  CoverLibrary library;
};

TEST_F(CoverLibraryTest, EmbeddedPicturesThenTheFolderImageShrunkSharedAndCached) {
  const std::string red = picture("red.png", "red", 64, 48);
  const std::string blue = picture("blue.jpg", "blue", 640, 320);
  const std::string flac = song("album/one.flac", red);
  const std::string mp3 = song("album/two.mp3", blue);
  const std::string plainA = song("album/three.flac");
  const std::string plainB = song("album/four.mp3");
  picture("album/Cover.JPG", "lime", 300, 300);
  picture("album/front.png", "yellow", 50, 50);  // "cover" ranks first
  const std::string lonely = song("bare/alone.flac");

  const SongCover& one = coverOf(flac);
  ASSERT_TRUE(one.picture);
  EXPECT_EQ(one.source, "embedded");
  // A small picture keeps its size; it is not enlarged to kPictureSide.
  EXPECT_EQ(one.picture->width, 64);
  EXPECT_EQ(one.picture->height, 48);
  EXPECT_GT(centre(*one.picture)[0], 240);
  EXPECT_LT(centre(*one.picture)[1] + centre(*one.picture)[2], 20);

  const SongCover& two = coverOf(mp3);
  ASSERT_TRUE(two.picture);
  EXPECT_EQ(two.picture->width, CoverLibrary::kPictureSide) << "shrunk, shape kept";
  EXPECT_EQ(two.picture->height, CoverLibrary::kPictureSide / 2);
  // Bounds instead of exact values, because JPEG is lossy.
  const auto [r, g, b] = centre(*two.picture);
  EXPECT_LT(r, 30);
  EXPECT_LT(g, 30);
  EXPECT_GT(b, 220);

  const SongCover& three = coverOf(plainA);
  const SongCover& four = coverOf(plainB);
  ASSERT_TRUE(three.picture);
  // The capitals in the name do not stop it from being found, and the source keeps them.
  EXPECT_EQ(three.source, dir.file("album/Cover.JPG"));
  EXPECT_EQ(three.id, four.id) << "one album, one picture";
  EXPECT_EQ(three.picture, four.picture);
  // Yellow is bright in green too, so the source check above is what tells this image from
  // front.png.
  EXPECT_EQ(centre(*three.picture)[1] > 200, true);

  EXPECT_FALSE(coverOf(lonely).picture);
  // Id 0 marks a song without any cover.
  EXPECT_EQ(coverOf(lonely).id, 0u);

  // The cache holds the picture as the file had it, for the desktop to show.
  EXPECT_EQ(stdfs::path(one.file).parent_path(), dir.file("cache") + "/orbitone/covers");
  std::ifstream cached(one.file, std::ios::binary), original(red, std::ios::binary);
  const std::string a(std::istreambuf_iterator<char>(cached), {});
  const std::string o(std::istreambuf_iterator<char>(original), {});
  EXPECT_EQ(a, o);
  EXPECT_EQ(stdfs::path(two.file).extension(), ".jpg");
}

}  // namespace
}  // namespace orbitone
