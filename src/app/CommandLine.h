#pragma once
// The app's command line:
//   orbitone                                  the player in a window (needs a display)
//   orbitone FILE|FOLDER...                   ... adding them, saving the list, playing the first
//                                             (handed to the running player when there is one)
//   orbitone --add PATH [--play]              ... with an audio file or folder added at start
//   orbitone --quit-after-frames N            ... closing itself after N frames
//   orbitone --headless --control -           control requests on stdin, answers on stdout
//   orbitone [--headless] --control-socket P  control requests on a Unix socket
//   orbitone ... --data-dir DIR               every file of the run under DIR
//   orbitone --version | --help
#include <string>
#include <vector>

namespace orbitone {

struct AppOptions {
  bool headless = false;
  std::string control;        // "-" for stdin/stdout, else a file of requests; empty when off
  std::string controlSocket;  // a Unix socket path for control requests; empty when off
  std::string dataDir;
  bool version = false;
  bool help = false;
  // Window only: files or folders added after start-up (as if dropped), whether the first
  // song then starts, and a frame count after which the window closes itself (0: never).
  std::vector<std::string> addPaths;
  // Window only: files or folders named without an option, as a file manager's "open with"
  // passes them. They are added, the list saved, and the first of them played.
  std::vector<std::string> openPaths;
  bool play = false;
  int quitAfterFrames = 0;
};

struct ParsedCommandLine {
  AppOptions options;
  std::string error;  // non-empty: print usage, exit 2
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

}  // namespace orbitone
