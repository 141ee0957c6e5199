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

INSTANTIATE_TEST_SUITE_P(Addresses, FileUrlTest,
                         ::testing::Values(UrlCase{"file:///music/a.mp3", "/music/a.mp3"},
                                           // "file:///" + an absolute path: four slashes.
                                           UrlCase{"file:////music/a.mp3", "/music/a.mp3"},
                                           UrlCase{"file://localhost/music/a.mp3", "/music/a.mp3"},
                                           UrlCase{"file:///my%20music/%C3%A9t%C3%A9.mp3",
                                                   "/my music/\xC3\xA9t\xC3\xA9.mp3"},
                                           // A lone or malformed escape stays as written.
                                           UrlCase{"file:///100%/a%2.mp3", "/100%/a%2.mp3"},
                                           UrlCase{"file:///a%zz.mp3", "/a%zz.mp3"},
                                           UrlCase{"file:///a+b.mp3", "/a+b.mp3"},
                                           UrlCase{"/plain/path.mp3", "/plain/path.mp3"},
                                           UrlCase{"http://example.invalid/a.mp3", nullptr},
                                           UrlCase{"file://", nullptr}));

}  // namespace
}  // namespace orbitone
