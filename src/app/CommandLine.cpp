/*
 * Turns the argument list into an options record plus one error text, and holds the usage text.
 * Parsing goes in two stages: a loop reads the arguments left to right and stops at the first
 * error, then a chain of checks refuses options that do not go together. Each check runs only
 * while the error is still empty, so the caller gets the first problem found. Options read before
 * an error stay filled in, so the error has to be looked at before the options are used.
 */
#include "app/CommandLine.h"

namespace orbitone {

namespace {

// Digits only, and small enough for an int; anything else reads 0.
int positiveCount(const std::string& text) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the conversion below cannot
  // throw. A sign, a space or a decimal point also gives 0, as "0" itself does, and the caller
  // refuses them all alike.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::stoi(text);
}

}  // namespace

const char* usageText() {
  return "usage: orbitone [FILE|FOLDER]... [--data-dir DIR] [--control-socket PATH]\n"
         "                [--add PATH]... [--play] [--quit-after-frames N]\n"
         "       orbitone --headless --control -|--control-socket PATH [--data-dir DIR]\n"
         "       orbitone render [SONG...] -o OUT.mp4 [options]   (orbitone render --help)\n"
         "       orbitone [--control-socket PATH] --remote COMMAND [ARGS...]\n"
         "       orbitone --version | --help\n"
         "\n"
         "  --headless      run with no display and no sound card, on the stepped clock\n"
         "  --control -     read control requests (JSON lines) on stdin, answer on stdout;\n"
         "                  a file name instead of - reads the requests from that file\n"
         "  --control-socket PATH  serve the same requests on a Unix socket (owner only),\n"
         "                  to drive the running window or a headless run from a script\n"
         "  FILE|FOLDER     (window) add these, save the list and play the first of them; when\n"
         "                  a player is running already, they go to it instead\n"
         "  --data-dir DIR  keep every file of the run (data, installation data, store) in DIR\n"
         "  --add PATH      (window) add an audio file, or the audio files of a folder, at start\n"
         "  --play          (window) start the first song of the list at start\n"
         "  --quit-after-frames N  (window) close the window after N frames\n"
         "  --remote COMMAND  send a command to the running player (the window listens on\n"
         "                  $XDG_RUNTIME_DIR/orbitone.sock, or on --control-socket PATH):\n"
         "                  play, pause, next, previous, seek SECONDS, volume 0..1, add PATH...,\n"
         "                  status (printed as JSON), record video|sound|stop\n"
         "  --verbose, -v   every line of the developer log on the terminal, as "
         "ORBITONE_LOG=debug\n"
         "                  does; by default it shows warnings, errors and what you asked for\n";
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  AppOptions& o = parsed.options;
  // Takes the argument after the option and moves the loop's index onto it, so the loop does not
  // read it again as an option. The value may begin with a dash, which is what lets --control
  // accept a lone "-". A missing or empty value sets the error and returns an empty string.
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
    } else if (a == "--control-socket") {
      o.controlSocket = valueOf(i, a);
    } else if (a == "--data-dir") {
      o.dataDir = valueOf(i, a);
    } else if (a == "--add") {
      std::string path = valueOf(i, a);
      if (!path.empty()) o.addPaths.push_back(std::move(path));
    } else if (a == "--play") {
      o.play = true;
    } else if (a == "--quit-after-frames") {
      const std::string count = valueOf(i, a);
      // Empty means valueOf has already set the error; testing the count here would replace that
      // message.
      if (!count.empty()) {
        o.quitAfterFrames = positiveCount(count);
        if (o.quitAfterFrames <= 0) parsed.error = a + " needs a positive whole number";
      }
    } else if (a == "--remote") {
      // The rest of the line is the command and its arguments.
      o.remote.assign(args.begin() + static_cast<long>(i) + 1, args.end());
      // Everything after --remote belongs to the command: "--remote seek 30" stores "seek" and
      // "30". The loop ends here, so this program's own options must come before it.
      if (o.remote.empty()) parsed.error = "--remote needs a command (orbitone --help lists them)";
      break;
    } else if (a == "--verbose" || a == "-v") {
      o.verbose = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (!a.empty() && a[0] != '-') {
      // A lone "-" or an empty argument is not taken as a path and ends as an unknown option.
      o.openPaths.push_back(a);
    } else {
      parsed.error = "unknown option: " + a;
    }
  }
  if (parsed.error.empty() && !o.remote.empty() &&
      (o.headless || !o.control.empty() || !o.openPaths.empty() || !o.addPaths.empty() || o.play))
    parsed.error = "--remote talks to a running player: it takes only --control-socket before it";
  if (parsed.error.empty() && o.headless && o.control.empty() && o.controlSocket.empty())
    parsed.error = "--headless needs --control or --control-socket (nothing else drives it)";
  // With the check above, a headless run that passes has exactly one of the two channels.
  if (parsed.error.empty() && !o.control.empty() && !o.controlSocket.empty())
    parsed.error = "--control and --control-socket are two ways to drive a run: choose one";
  if (parsed.error.empty() && !o.headless && !o.control.empty())
    parsed.error = "--control needs --headless (a window is driven through --control-socket)";
  if (parsed.error.empty() && o.headless &&
      (!o.addPaths.empty() || !o.openPaths.empty() || o.play || o.quitAfterFrames > 0))
    parsed.error =
        "files, --add, --play and --quit-after-frames are for the window, not --headless";
  return parsed;
}

}  // namespace orbitone
