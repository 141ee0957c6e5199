// The render command's help describes the sizes and presets it takes.
#include <gtest/gtest.h>

#include <string>

#include "app/ChildApp.h"
#include "spatial/ReverbController.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

TEST(RenderUsage, HelpListsEveryRenderSizeAndEveryReverbPreset) {
  test::TempDir dir("usage");
  test::RunResult help = test::runApp({"render", "--help"}, dir.path());
  ASSERT_EQ(help.exitCode, 0);
  // The fourth row is true 4K (the app's own table stops at 2048x1152).
  const std::string sizes = "640x480, 1280x720, 1920x1080, 3840x2160";
  EXPECT_NE(help.out.find("--res 1..4         " + sizes + " (default 1)"), std::string::npos)
      << help.out;
  for (const auto& preset : ReverbController::operations())
    EXPECT_NE(help.out.find(" " + std::string(preset.name) + " "), std::string::npos)
        << preset.name;
}

}  // namespace
}  // namespace orbitone
