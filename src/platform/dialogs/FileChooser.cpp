/*
 * Runs the chooser as a child process and turns its end into a state: open() clears the last
 * result and starts the process, and poll() watches it until finish() reads exit code, output and
 * error text. That happens once per open(), because each way through finish() leaves the Open
 * state.
 */
#include "platform/dialogs/FileChooser.h"

namespace orbitone {

namespace {

// The last non-empty line: the helper's own reason, after whatever toolkit chatter precedes it.
std::string lastLine(const std::string& text) {
  // Trailing blanks and line breaks go first, so "a\nbc\n" gives "bc": the end is at 3, the line
  // begins at 2.
  std::size_t end = text.find_last_not_of("\r\n \t");
  if (end == std::string::npos) return "";
  std::size_t begin = text.find_last_of('\n', end);
  begin = begin == std::string::npos ? 0 : begin + 1;
  return text.substr(begin, end + 1 - begin);
}

}  // namespace

// Each element is one argument, so a title with spaces needs no quoting. The patterns spell out
// all four ways to write mp3 in upper and lower case.
std::vector<std::string> FileChooser::zenityCommand(const std::string& title) {
  return {"zenity",
          "--file-selection",
          "--multiple",
          "--separator=\n",
          "--title=" + title,
          "--file-filter=MP3 files | *.mp3 *.MP3 *.Mp3 *.mP3",
          "--file-filter=All files | *"};
}

FileChooser::FileChooser(std::vector<std::string> command) : command_(std::move(command)) {}

// False has two meanings: a chooser already open is left as it is, while a failed start sets
// Failed and a reason.
bool FileChooser::open() {
  if (isOpen()) return false;
  paths_.clear();
  failure_.clear();
  if (!process_.start(command_)) {
    failure_ = "The file chooser could not start: " + process_.error();
    state_ = State::Failed;
    return false;
  }
  state_ = State::Open;
  return true;
}

FileChooser::State FileChooser::poll() {
  if (state_ != State::Open) return state_;
  if (process_.poll() != ChildProcess::Status::Running) finish();
  return state_;
}

void FileChooser::finish() {
  const std::string program = command_.empty() ? std::string("chooser") : command_.front();
  // Comes before the exit code is read, since a killed process did not exit with one of its own.
  if (process_.status() == ChildProcess::Status::Killed) {
    failure_ = "The file chooser " + program + " " + process_.error();
    state_ = State::Failed;
    return;
  }
  const int code = process_.exitCode();
  const std::string reason = lastLine(process_.errorText());
  // zenity answers 1 both for a cancel and for a display it cannot open; only the latter
  // says so on its error stream.
  const bool noDisplay = reason.find("cannot open display") != std::string::npos;
  // Exit 0 with no output still counts as Chosen, with an empty list of paths.
  if (code == 0) {
    paths_ = splitChosenPaths(process_.output());
    state_ = State::Chosen;
  } else if (code == 1 && !noDisplay) {
    state_ = State::Cancelled;
  } else {
    failure_ = "The file chooser " + program + " failed (exit " + std::to_string(code) + ")";
    if (!reason.empty()) failure_ += ": " + reason;
    state_ = State::Failed;
  }
}

std::vector<std::string> splitChosenPaths(const std::string& output) {
  std::vector<std::string> paths;
  std::size_t begin = 0;
  while (begin < output.size()) {
    std::size_t end = output.find('\n', begin);
    // A last line without a line break runs to the end of the text; begin then passes the size and
    // the loop stops.
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) paths.push_back(std::move(line));
    begin = end + 1;
  }
  return paths;
}

}  // namespace orbitone
