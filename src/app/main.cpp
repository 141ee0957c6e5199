// Orbitone's entry point: parses the command line, points the data folders, and starts a run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessApp.h"
#include "app/WindowApp.h"
#include "platform/storage/DataFolders.h"

namespace {

constexpr const char* kVersion = "orbitone 0.1.0";

// Absolute and existing, so that nothing of the run lands beside the working directory.
bool useDataDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir)) {
    std::fprintf(stderr, "orbitone: cannot use %s as the data folder\n", dir.c_str());
    return false;
  }
  orbitone::DataFolders::setDataDir(std::filesystem::absolute(dir).lexically_normal().string());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  orbitone::ParsedCommandLine parsed = orbitone::parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "orbitone: %s\n%s", parsed.error.c_str(), orbitone::usageText());
    return 2;
  }
  const orbitone::AppOptions& options = parsed.options;
  if (options.help) {
    std::fputs(orbitone::usageText(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts(kVersion);
    return 0;
  }
  if (!options.dataDir.empty() && !useDataDir(options.dataDir)) return 1;

  if (options.headless) {
    if (options.control == "-") return orbitone::runHeadless(options, std::cin, std::cout);
    std::ifstream requests(options.control);
    if (!requests) {
      std::fprintf(stderr, "orbitone: cannot read %s\n", options.control.c_str());
      return 1;
    }
    return orbitone::runHeadless(options, requests, std::cout);
  }
  if (!orbitone::displayAvailable()) {
    std::fprintf(stderr,
                 "%s: no display to open the window on ($DISPLAY and $WAYLAND_DISPLAY are "
                 "unset); run with --headless --control - to drive the app without one.\n",
                 kVersion);
    return 1;
  }
  return orbitone::runWindow(options);
}
