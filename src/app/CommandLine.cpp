#include "app/CommandLine.h"

namespace orbitone {

namespace {

// Digits only, and small enough for an int; anything else reads 0.
int positiveCount(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::stoi(text);
}

}  // namespace

const char* usageText() {
  return "usage: orbitone [--data-dir DIR] [--add PATH]... [--play] [--quit-after-frames N]\n"
         "       orbitone --headless --control - [--data-dir DIR]\n"
         "       orbitone render [SONG...] -o OUT.mp4 [options]   (orbitone render --help)\n"
         "       orbitone --version | --help\n"
         "\n"
         "  --headless      run with no display and no sound card, on the stepped clock\n"
         "  --control -     read control requests (JSON lines) on stdin, answer on stdout;\n"
         "                  a file name instead of - reads the requests from that file\n"
         "  --data-dir DIR  keep every file of the run (data, installation data, store) in DIR\n"
         "  --add PATH      (window) add an MP3 file, or the MP3 files of a folder, at start\n"
         "  --play          (window) start the first song of the list at start\n"
         "  --quit-after-frames N  (window) close the window after N frames\n";
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  AppOptions& o = parsed.options;
  auto valueOf = [&](std::size_t& i, const std::string& option) -> std::string {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      parsed.error = option + " needs a value";
      return "";
    }
    return args[++i];
  };
  for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--control") {
      o.control = valueOf(i, a);
    } else if (a == "--data-dir") {
      o.dataDir = valueOf(i, a);
    } else if (a == "--add") {
      std::string path = valueOf(i, a);
      if (!path.empty()) o.addPaths.push_back(std::move(path));
    } else if (a == "--play") {
      o.play = true;
    } else if (a == "--quit-after-frames") {
      const std::string count = valueOf(i, a);
      if (!count.empty()) {
        o.quitAfterFrames = positiveCount(count);
        if (o.quitAfterFrames <= 0) parsed.error = a + " needs a positive whole number";
      }
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      parsed.error = "unknown option: " + a;
    }
  }
  if (parsed.error.empty() && o.headless && o.control.empty())
    parsed.error = "--headless needs --control (nothing else drives a headless run yet)";
  if (parsed.error.empty() && !o.headless && !o.control.empty())
    parsed.error = "--control needs --headless (the window has no control socket yet)";
  if (parsed.error.empty() && o.headless &&
      (!o.addPaths.empty() || o.play || o.quitAfterFrames > 0))
    parsed.error = "--add, --play and --quit-after-frames are for the window, not --headless";
  return parsed;
}

}  // namespace orbitone
