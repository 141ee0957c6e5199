#pragma once
// The app's command line:
//   orbitone                                  status line (the window comes later)
//   orbitone --headless --control -           control requests on stdin, answers on stdout
//   orbitone ... --data-dir DIR               every file of the run under DIR
//   orbitone --version | --help
#include <string>
#include <vector>

namespace orbitone {

struct AppOptions {
  bool headless = false;
  std::string control;  // "-" for stdin/stdout, else a file of requests; empty when off
  std::string dataDir;
  bool version = false;
  bool help = false;
};

struct ParsedCommandLine {
  AppOptions options;
  std::string error;  // non-empty: print usage, exit 2
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

}  // namespace orbitone
