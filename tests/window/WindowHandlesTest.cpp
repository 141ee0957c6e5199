// The window draws only the widgets ScreenParts hands it: no widget or object of the screen is
// looked up by path or by name in the window's code, so renaming or moving one in the screen
// cannot leave a window control drawing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orbitone {
namespace {

TEST(WindowHandles, NoWindowSourceFindsAScreenWidgetByPathOrName) {
  const std::filesystem::path folder = std::filesystem::path(ORBITONE_SOURCE_DIR) / "src/window";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  // A path into the screen's tree, or a look-up of an object by its name.
  const std::vector<std::string> lookups = {"\"/Canvas", "\"/Stage",     "findChild(",
                                            "findPath(", "find(\"/",     "runtime_.find(",
                                            "rt.find(",  "runtime.find("};
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
      for (const std::string& lookup : lookups)
        EXPECT_EQ(line.find(lookup), std::string::npos)
            << entry.path().filename().string() << ":" << number << " looks a widget up (" << lookup
            << "): draw the handle ScreenParts gives instead\n"
            << line;
  }
  EXPECT_GT(files, 10);
}

}  // namespace
}  // namespace orbitone
