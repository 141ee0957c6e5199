#pragma once
// What a start of the app was asked to do, as the command line gives it to each front end.
#include <string>
#include <vector>

namespace orbitone {

struct AppOptions {
  bool headless = false;
  std::string control;        // "-" for stdin/stdout, else a file of requests; empty when off
  std::string controlSocket;  // a Unix socket path for control requests; empty when off
  std::string dataDir;
  bool version = false;
  bool verbose = false;  // the terminal shows every line of the developer log
  bool help = false;
  // Window only: files or folders added after start-up (as if dropped), whether the first
  // song then starts, and a frame count after which the window closes itself (0: never).
  std::vector<std::string> addPaths;
  // Window only: files or folders named without an option, as a file manager's "open with"
  // passes them. They are added, the list saved, and the first of them played.
  std::vector<std::string> openPaths;
  bool play = false;
  int quitAfterFrames = 0;
  // --remote: a script command and its arguments for the running player (empty when off).
  std::vector<std::string> remote;
};

}  // namespace orbitone
