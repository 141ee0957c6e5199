#include "platform/audio/FileUrl.h"

#include <gtest/gtest.h>

namespace orbitone {
namespace {

struct UrlCase {
  const char* url;
  const char* path;  // nullptr: not a file address
};

class FileUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(FileUrlTest, NamesThePath) {
  const auto path = pathFromFileUrl(GetParam().url);
  if (!GetParam().path) {
    EXPECT_FALSE(path.has_value()) << *path;
  } else {
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, GetParam().path);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, FileUrlTest,
    ::testing::Values(
        UrlCase{"file:///music/a.mp3", "/music/a.mp3"},
        // "file:///" + an absolute path: four slashes.
        UrlCase{"file:////music/a.mp3", "/music/a.mp3"},
        UrlCase{"file://localhost/music/a.mp3", "/music/a.mp3"},
        UrlCase{"file:///my%20music/%C3%A9t%C3%A9.mp3", "/my music/\xC3\xA9t\xC3\xA9.mp3"},
        // A lone or malformed escape stays as written.
        UrlCase{"file:///100%/a%2.mp3", "/100%/a%2.mp3"}, UrlCase{"file:///a%zz.mp3", "/a%zz.mp3"},
        UrlCase{"file:///a+b.mp3", "/a+b.mp3"}, UrlCase{"/plain/path.mp3", "/plain/path.mp3"},
        // A plain path is a path: nothing in it is decoded.
        UrlCase{"/plain/song%20one.mp3", "/plain/song%20one.mp3"},
        UrlCase{"http://example.invalid/a.mp3", nullptr}, UrlCase{"file://", nullptr}));

TEST(FileUrl, AddressesMadeFromPathsGiveThePathBack) {
  for (const std::string path : {"/music/a.mp3", "/my music/song%20one.mp3", "/x/only%41 #1?.mp3",
                                 "/\xC3\xA9t\xC3\xA9/+&;.mp3", "//server/share.mp3"}) {
    const std::string url = fileUrlFromPath(path);
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_EQ(url.find_first_of(" #?", 8), std::string::npos) << url;
    const auto back = pathFromFileUrl(url);
    ASSERT_TRUE(back.has_value()) << url;
    // Leading slashes collapse to one, as for any "file:///" address.
    const std::string expected = path.rfind("//", 0) == 0 ? path.substr(1) : path;
    EXPECT_EQ(*back, expected) << url;
  }
}

}  // namespace
}  // namespace orbitone
