#include "app/CommandLine.h"

namespace orbitone {

const char* usageText() {
  return "usage: orbitone [--data-dir DIR]\n"
         "       orbitone --headless --control - [--data-dir DIR]\n"
         "       orbitone --version | --help\n"
         "\n"
         "  --headless      run with no display and no sound card, on the stepped clock\n"
         "  --control -     read control requests (JSON lines) on stdin, answer on stdout;\n"
         "                  a file name instead of - reads the requests from that file\n"
         "  --data-dir DIR  keep every file of the run (data, installation data, store) in DIR\n";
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
  return parsed;
}

}  // namespace orbitone
