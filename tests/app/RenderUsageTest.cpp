// The render command's help describes the table it reads.
#include <gtest/gtest.h>

#include <string>

#include "app/ChildApp.h"
#include "recording/VideoResolution.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

TEST(RenderUsage, ResolutionHelpListsEveryRowOfTheResolutionTable) {
  test::TempDir dir("usage");
  test::RunResult help = test::runApp({"render", "--help"}, dir.path());
  ASSERT_EQ(help.exitCode, 0);
  std::string sizes;
  for (int row = 1; row <= kVideoResolutionCount; ++row) {
    const VideoResolution r = *videoResolutionFor(row);
    sizes += (row > 1 ? ", " : "") + std::to_string(r.width) + "x" + std::to_string(r.height);
  }
  EXPECT_NE(help.out.find("--res 1..4         " + sizes + " (default 1)"), std::string::npos)
      << help.out;
}

}  // namespace
}  // namespace orbitone
