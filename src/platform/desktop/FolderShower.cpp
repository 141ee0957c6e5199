/*
 * Shows a file to the user in two stages without holding up the frame loop. show() starts a thread
 * that asks the file manager over D-Bus, and poll() picks up its answer; if that is a refusal,
 * poll() starts the opener program on the containing folder and watches it in later calls. The
 * thread hands its result over through busAnswer_, while state_ is changed only by the calling
 * side.
 */
#include "platform/desktop/FolderShower.h"

#include "platform/bus/BusConnection.h"
#include "platform/dialogs/PortalRequest.h"

namespace orbitone {

std::string folderOfFile(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // A bare name such as "b.mp4" gives ".", and "/b.mp4" gives "/" rather than an empty string.
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

FolderShower::FolderShower(std::vector<std::string> opener, std::string busAddress)
    : opener_(opener.empty() ? std::vector<std::string>{"xdg-open"} : std::move(opener)),
      busAddress_(std::move(busAddress)) {}

FolderShower::~FolderShower() {
  // The thread uses members through this, so destruction waits for it, which can include the
  // five-second limit on the call.
  if (asking_.joinable()) asking_.join();
}

bool FolderShower::show(const std::string& file) {
  if (state_ == State::Busy) return false;
  // Assigning to a thread that is still joinable would terminate the program.
  if (asking_.joinable()) asking_.join();
  file_ = file;
  failure_.clear();
  shownBy_.clear();
  opening_ = false;
  busAnswer_ = 0;
  state_ = State::Busy;
  // The URI is built on the calling thread and captured by value, so the worker does not touch
  // file_.
  asking_ = std::thread([this, uri = fileUriFromPath(file)] {
    std::string why;
    std::unique_ptr<BusConnection> bus = busAddress_.empty()
                                             ? BusConnection::openSession(&why)
                                             : BusConnection::openAddress(busAddress_, &why);
    if (!bus) {
      busError_ = why;
      busAnswer_ = 2;
      return;
    }
    const BusReply reply =
        bus->call({"org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                   "org.freedesktop.FileManager1", "ShowItems"},
                  {BusValue::textArray({uri}), BusValue::text("")}, std::chrono::seconds(5));
    // Written before the atomic store, so once poll() reads a non-zero answer the text is
    // complete.
    busError_ = reply.error;
    busAnswer_ = reply.ok ? 1 : 2;
  });
  return true;
}

void FolderShower::openFolder() {
  opening_ = true;
  std::vector<std::string> command = opener_;
  command.push_back(folderOfFile(file_));
  if (!process_.start(command)) {
    state_ = State::Failed;
    failure_ = "the folder could not be opened: the file manager is not there (" + busError_ +
               ") and " + process_.error();
  }
}

FolderShower::State FolderShower::poll() {
  if (state_ != State::Busy) return state_;
  if (!opening_) {
    const int answer = busAnswer_.load();
    if (answer == 0) return state_;
    asking_.join();
    if (answer == 1) {
      state_ = State::Shown;
      shownBy_ = "the file manager";
      return state_;
    }
    // If the opener cannot start, state_ is already Failed on return; otherwise it stays Busy and
    // the next poll() watches the process.
    openFolder();
    return state_;
  }
  const ChildProcess::Status status = process_.poll();
  if (status == ChildProcess::Status::Running) return state_;
  if (status == ChildProcess::Status::Exited && process_.exitCode() == 0) {
    state_ = State::Shown;
    shownBy_ = opener_.front();
  } else {
    state_ = State::Failed;
    // Only the first line is kept; without a newline, substr takes the whole text.
    const std::string said = process_.errorText().substr(0, process_.errorText().find('\n'));
    failure_ =
        "the folder could not be opened (" + opener_.front() + ": " +
        (status == ChildProcess::Status::Exited ? "exit " + std::to_string(process_.exitCode())
                                                : process_.error()) +
        (said.empty() ? "" : ", " + said) + ")";
  }
  return state_;
}

}  // namespace orbitone
