#pragma once
// A way of asking (`Ask`: a SaveChooser, a MailComposer) that runs a program (zenity,
// xdg-email) and reads the answer from how it ended: its exit code, its output and what it
// said on stderr.
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/DesktopAsk.h"
#include "platform/process/ChildProcess.h"

namespace orbitone {

template <typename Ask>
class ProgramAsk : public Ask {
 protected:
  // Starts `command`: Open, or Unavailable with the reason when it cannot start.
  bool startProgram(const std::vector<std::string>& command) {
    this->failure_.clear();
    if (!process_.start(command)) {
      this->state_ = AskState::Unavailable;
      this->failure_ = process_.error();
      return false;
    }
    this->state_ = AskState::Open;
    return true;
  }

  // How the program ended, once it has while Open; nothing before that or when not Open.
  std::optional<ChildProcess::Status> programEnd() {
    if (this->state_ != AskState::Open) return std::nullopt;
    const ChildProcess::Status status = process_.poll();
    if (status == ChildProcess::Status::Running) return std::nullopt;
    return status;
  }

  // The first line of `text`, without a trailing carriage return.
  static std::string firstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  ChildProcess process_;
};

}  // namespace orbitone
