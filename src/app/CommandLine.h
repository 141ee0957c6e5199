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

#include "screen/AppOptions.h"

namespace orbitone {

struct ParsedCommandLine {
  AppOptions options;
  std::string error;  // non-empty: print usage, exit 2
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

}  // namespace orbitone
