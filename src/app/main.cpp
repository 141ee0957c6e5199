// Orbitone's entry point: parses the command line, points the data folders, and starts a run.
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "app/CommandLine.h"
#include "app/HeadlessApp.h"
#include "app/NoDisplay.h"
#include "app/RemoteCommand.h"
#include "platform/audio/AudioDecoderLog.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "render/RenderCommand.h"
#include "window/WindowApp.h"
#include "window/WindowDesktop.h"

namespace {

constexpr const char* kVersion = "orbitone " ORBITONE_VERSION;

// Absolute and existing, so that nothing of the run lands beside the working directory. Returns
// the exit code to end with, or 0 to go on.
int useDataDir(const std::string& dir) {
  std::string why;
  const std::string absolute = orbitone::fs::absolutePath(dir, &why);
  if (absolute.empty()) {
    std::fprintf(stderr, "orbitone: cannot use %s as the data folder: %s\n", dir.c_str(),
                 why.c_str());
    return 1;
  }
  if (absolute.size() >= PATH_MAX) {
    std::fprintf(stderr, "orbitone: --data-dir is longer than the system's path limit (%d bytes)\n",
                 PATH_MAX);
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(absolute, ec);
  if (!std::filesystem::is_directory(absolute, ec)) {
    std::fprintf(stderr, "orbitone: cannot use %s as the data folder%s%s\n", dir.c_str(),
                 ec ? ": " : "", ec ? ec.message().c_str() : "");
    return ec == std::errc::filename_too_long ? 2 : 1;
  }
  orbitone::DataFolders::setDataDir(absolute);
  return 0;
}

// False, said on stderr, when a relative path cannot be resolved (the working folder is gone).
bool resolveAgainstWorkingFolder(std::vector<std::string>& paths) {
  for (std::string& path : paths) {
    std::string why;
    std::string absolute = orbitone::fs::absolutePath(path, &why);
    if (absolute.empty()) {
      std::fprintf(stderr, "orbitone: cannot open %s: %s\n", path.c_str(), why.c_str());
      return false;
    }
    path = std::move(absolute);
  }
  return true;
}

// Waits a moment for a run that is ending; then says who holds the folder. Returns the exit
// code to end with, or 0 to go on.
int lockForHeadless(std::unique_ptr<orbitone::DataFolderLock>& lock) {
  using orbitone::DataFolderLock;
  const std::string folder = orbitone::DataFolders::persistent();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  DataFolderLock::Outcome outcome = DataFolderLock::Outcome::Failed;
  std::string why;
  lock = DataFolderLock::take(folder, std::chrono::seconds(2), &outcome, &why);
  if (outcome == DataFolderLock::Outcome::HeldByAnother) {
    std::fprintf(stderr, "orbitone: the data folder %s is in use by another Orbitone\n",
                 folder.c_str());
    return 1;
  }
  if (lock)
    orbitone::removeAbandonedSaves(folder);
  else
    std::fprintf(stderr, "orbitone: the data folder cannot be locked: %s\n", why.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // FFmpeg's own chatter is not for users: its errors go to the developer log at debug level,
  // and each file that fails gets one line of our own.
  av_log_set_level(AV_LOG_ERROR);
  orbitone::routeMediaLibraryMessagesToLog();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "render") {
    orbitone::ParsedRenderCommand render =
        orbitone::parseRenderCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!render.error.empty()) {
      std::fprintf(stderr, "orbitone: %s\n%s", render.error.c_str(), orbitone::renderUsageText());
      return 2;
    }
    if (render.options.verbose)
      orbitone::DevLog::instance().setTerminalLevel(orbitone::LogLevel::Debug);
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
  orbitone::AppOptions& options = parsed.options;
  if (options.verbose) orbitone::DevLog::instance().setTerminalLevel(orbitone::LogLevel::Debug);
  // A running player (or this one, later) resolves them against another working folder.
  if (!resolveAgainstWorkingFolder(options.openPaths) ||
      !resolveAgainstWorkingFolder(options.addPaths))
    return 1;
  if (options.help) {
    std::fputs(orbitone::usageText(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts(kVersion);
    return 0;
  }
  if (!options.remote.empty()) return orbitone::runRemote(options);
  if (!options.dataDir.empty())
    if (int code = useDataDir(options.dataDir)) return code;

  if (options.headless) {
    const bool fromStdin = options.control == "-" || options.control.empty();
    std::ifstream requests;
    if (!fromStdin) {
      requests.open(options.control);
      if (!requests) {
        std::fprintf(stderr, "orbitone: cannot read %s\n", options.control.c_str());
        return 1;
      }
    }
    // A second run on the same folder would save its playlists over this one's.
    std::unique_ptr<orbitone::DataFolderLock> dataFolderLock;
    if (int code = lockForHeadless(dataFolderLock); code != 0) return code;
    return orbitone::runHeadless(options, fromStdin ? std::cin : requests, std::cout);
  }
  std::unique_ptr<orbitone::DataFolderLock> dataFolderLock;
  if (int code = orbitone::settleWindowStart(options.openPaths, dataFolderLock); code >= 0)
    return code;
  if (!orbitone::displayAvailable() && !(options.openPaths.empty() && options.addPaths.empty()))
    return orbitone::explainNoDisplayForSongs(options);
  if (!orbitone::displayAvailable()) {
    // No screen to show the player on: render the built-in demo to a video instead. A render
    // saves no playlist, so the folder is free for a window started meanwhile.
    dataFolderLock.reset();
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
