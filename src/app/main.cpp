// Orbitone's entry point: parses the command line, points the data folders, and starts a run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "app/CommandLine.h"
#include "app/HeadlessApp.h"
#include "app/RenderCommand.h"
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
  // FFmpeg's own chatter (encoder statistics) is not for users; errors still show.
  av_log_set_level(AV_LOG_ERROR);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "render") {
    orbitone::ParsedRenderCommand render =
        orbitone::parseRenderCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!render.error.empty()) {
      std::fprintf(stderr, "orbitone: %s\n%s", render.error.c_str(), orbitone::renderUsageText());
      return 2;
    }
    if (render.options.help) {
      std::fputs(orbitone::renderUsageText(), stdout);
      return 0;
    }
    return orbitone::runRender(render.options);
  }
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
    // No screen to show the player on: render the built-in demo to a video instead.
    std::string out =
        orbitone::DataFolders::join(orbitone::DataFolders::persistent(), "orbitone-demo.mp4");
    std::fprintf(stderr,
                 "%s: no display ($DISPLAY and $WAYLAND_DISPLAY are unset), so the built-in demo "
                 "is rendered to %s instead.\n"
                 "Run with --headless --control - to drive the app, or `orbitone render SONG... "
                 "-o OUT.mp4` to render your own songs.\n",
                 kVersion, out.c_str());
    orbitone::RenderOptions render;
    render.output = out;
    render.replace = true;  // the demo's own file, made again
    if (const char* seconds = std::getenv("ORBITONE_DEMO_SECONDS")) {
      double s = std::atof(seconds);
      if (s > 0.5 && s < 600) render.demoSeconds = s;
    }
    int code = orbitone::runRender(render);
    if (code == 0) std::printf("The demo video is at %s\n", out.c_str());
    return code;
  }
  return orbitone::runWindow(options);
}
