/*
 * Offers two ways to start an e-mail with a file attached, both driven by open() and then poll()
 * once a frame. One sends a request to the desktop portal with an open file descriptor, the other
 * runs a command-line program. Both turn their outcome into the same AskState values, where
 * Unavailable lets FirstAvailable try the next way and Failed stops it.
 */
#include "platform/desktop/MailComposer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dialogs/PortalRequest.h"

namespace orbitone {

PortalMailComposer::PortalMailComposer(std::string busAddress)
    : busAddress_(std::move(busAddress)) {}

PortalMailComposer::~PortalMailComposer() {
  // The request goes first, since it was given the descriptor closed on the next line.
  request_.reset();
  if (attachment_ >= 0) ::close(attachment_);
}

bool PortalMailComposer::open(const MailQuestion& question) {
  if (state_ == AskState::Open) return false;
  failure_.clear();
  if (attachment_ >= 0) ::close(attachment_);
  // Close-on-exec keeps the descriptor from leaking into programs started meanwhile.
  attachment_ = ::open(question.attachment.c_str(), O_RDONLY | O_CLOEXEC);
  if (attachment_ < 0) {
    // Failed rather than Unavailable, so FirstAvailable stops on an unreadable file instead of
    // trying another way.
    state_ = AskState::Failed;
    failure_ = "cannot read " + question.attachment + ": " + std::strerror(errno);
    return false;
  }
  // The callback copies the number, not ownership: attachment_ must stay open until the request is
  // finished.
  const int fd = attachment_;
  request_ = std::make_unique<PortalRequest>(
      "org.freedesktop.portal.Email", "ComposeEmail",
      [question, fd](const std::string& token) {
        const BusValue options = BusValue::vardict({
            {"handle_token", BusValue::text(token)},
            {"subject", BusValue::text(question.subject)},
            {"body", BusValue::text(question.body)},
            {"attachment_fds", BusValue::array("h", {BusValue::fileDescriptor(fd)})},
        });
        return std::vector<BusValue>{BusValue::text(""), options};
      },
      busAddress_);
  request_->start();
  state_ = AskState::Open;
  return true;
}

AskState PortalMailComposer::poll() {
  if (state_ != AskState::Open || !request_ || !request_->done()) return state_;
  // A reference into request_, so the error text has to be copied before the reset below.
  const PortalAnswer& answer = request_->answer();
  if (answer.kind == PortalAnswer::Kind::Unavailable) {
    state_ = AskState::Unavailable;
    failure_ = answer.error;
  } else if (answer.kind != PortalAnswer::Kind::Answered) {
    state_ = AskState::Failed;
    failure_ = answer.error;
  } else if (answer.response == 0) {
    state_ = AskState::Answered;
  } else if (answer.response == 1) {
    // The user's own refusal is not an error, so failure_ stays empty.
    state_ = AskState::Cancelled;
  } else {
    state_ = AskState::Failed;
    failure_ = "the e-mail composer could not take the mail";
  }
  request_.reset();
  ::close(attachment_);
  // Stops the destructor or the next open() from closing a number that may by then belong to
  // another file.
  attachment_ = -1;
  return state_;
}

ProgramMailComposer::ProgramMailComposer(std::vector<std::string> command)
    : command_(command.empty() ? std::vector<std::string>{"xdg-email"} : std::move(command)) {}

bool ProgramMailComposer::open(const MailQuestion& question) {
  if (state_ == AskState::Open) return false;
  std::vector<std::string> command = command_;
  // Each value is an argument of its own, so spaces or quotes in the subject or body need no
  // escaping.
  command.insert(command.end(), {"--subject", question.subject, "--body", question.body, "--attach",
                                 question.attachment});
  return startProgram(command);
}

AskState ProgramMailComposer::poll() {
  const std::optional<ChildProcess::Status> status = programEnd();
  if (!status) return state_;
  // A program that did not exit normally has no usable exit code; -1 marks that and selects the
  // "ended" message below.
  const int code = *status == ChildProcess::Status::Exited ? process_.exitCode() : -1;
  // xdg-email: 0 handed to the mail program, 2 a file that is not there, 3 no mail program.
  if (code == 0) {
    state_ = AskState::Answered;
  } else if (code == 3) {
    state_ = AskState::Unavailable;
    failure_ = "no e-mail program is set up";
  } else {
    state_ = AskState::Failed;
    // Exit 2 with the error text "no file" reads "xdg-email failed (exit 2): no file".
    const std::string said = firstLine(process_.errorText());
    failure_ = code < 0 ? "xdg-email ended: " + process_.error()
                        : "xdg-email failed (exit " + std::to_string(code) + ")" +
                              (said.empty() ? "" : ": " + said);
  }
  return state_;
}

}  // namespace orbitone
