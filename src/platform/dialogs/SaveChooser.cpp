/*
 * Asks the user for a save path in one of two ways: a request to the desktop portal, or a helper
 * program whose exit code and output carry the answer. Both refuse open() while a question is
 * pending, and both are then driven by poll(), which returns the state unchanged until the other
 * side has finished and then settles it. A path is stored only together with Answered. Unavailable
 * is kept apart from Failed because it means the dialog could not be shown this way, so another
 * may be tried.
 */
#include "platform/dialogs/SaveChooser.h"

#include "platform/core/Log.h"
#include "platform/dialogs/PortalRequest.h"

namespace orbitone {

namespace {

// The portal takes folders as NUL-terminated bytes, since a path need not be valid text.
BusValue pathBytes(const std::string& path) {
  std::vector<BusValue> bytes;
  // The extra slot is for the closing NUL: "/tmp" goes out as the five bytes 47 116 109 112 0.
  bytes.reserve(path.size() + 1);
  for (const unsigned char c : path) bytes.push_back(BusValue::byte(c));
  bytes.push_back(BusValue::byte(0));
  return BusValue::array("y", std::move(bytes));
}

}  // namespace

// --- the portal

PortalSaveChooser::PortalSaveChooser(std::string busAddress) : busAddress_(std::move(busAddress)) {}

// Defined here because the header only forward-declares PortalRequest, and unique_ptr needs the
// complete type to delete it.
PortalSaveChooser::~PortalSaveChooser() = default;

bool PortalSaveChooser::open(const SaveQuestion& question) {
  if (state_ == AskState::Open) return false;
  path_.clear();
  failure_.clear();
  request_ = std::make_unique<PortalRequest>(
      "org.freedesktop.portal.FileChooser", "SaveFile",
      [question](const std::string& token) {
        // Built inside the callback because the token comes from the request. The question is
        // captured by value, so the caller's object need not outlive open().
        std::vector<std::pair<std::string, BusValue>> options = {
            {"handle_token", BusValue::text(token)},
            {"modal", BusValue::boolean(true)},
            {"current_name", BusValue::text(question.suggestedName)}};
        if (!question.folder.empty())
          options.emplace_back("current_folder", pathBytes(question.folder));
        return std::vector<BusValue>{BusValue::text(""), BusValue::text(question.title),
                                     BusValue::vardict(options)};
      },
      busAddress_);
  request_->start();
  state_ = AskState::Open;
  return true;
}

AskState PortalSaveChooser::poll() {
  if (state_ != AskState::Open || !request_ || !request_->done()) return state_;
  const PortalAnswer& answer = request_->answer();
  switch (answer.kind) {
    case PortalAnswer::Kind::Unavailable:
      state_ = AskState::Unavailable;
      failure_ = answer.error;
      break;
    case PortalAnswer::Kind::Failed:
    // Waiting is grouped with Failed so that a finished request leaves Open in every case;
    // request_ is dropped below, and nothing could settle the state later.
    case PortalAnswer::Kind::Waiting:
      state_ = AskState::Failed;
      failure_ = answer.error;
      break;
    case PortalAnswer::Kind::Answered: {
      if (answer.response == 1) {
        state_ = AskState::Cancelled;
        break;
      }
      const BusValue* uris = answer.results.find("uris");
      const std::vector<std::string> chosen = uris ? uris->textItems() : std::vector<std::string>{};
      // Only the first address counts. The path is empty both when there was none and when it is
      // not a local file; the messages below tell the two apart.
      const std::string path = chosen.empty() ? std::string() : pathFromFileUri(chosen.front());
      if (answer.response != 0) {
        state_ = AskState::Failed;
        failure_ = "the save dialog ended without a choice";
      } else if (path.empty()) {
        state_ = AskState::Failed;
        failure_ = chosen.empty() ? "the save dialog gave no file"
                                  : "the save dialog gave a place that is not a local file (" +
                                        chosen.front() + ")";
      } else {
        state_ = AskState::Answered;
        path_ = path;
      }
      break;
    }
  }
  // `answer` refers into the request, so the request may go only after the last use of it above.
  request_.reset();
  return state_;
}

// --- a helper program

std::vector<std::string> ProgramSaveChooser::zenityCommand(const SaveQuestion& question) {
  std::string start = question.suggestedName;
  if (!question.folder.empty()) start = question.folder + "/" + question.suggestedName;
  return {"zenity", "--file-selection", "--save", "--title=" + question.title,
          "--filename=" + start};
}

ProgramSaveChooser::ProgramSaveChooser(std::vector<std::string> command)
    : command_(std::move(command)) {}

bool ProgramSaveChooser::open(const SaveQuestion& question) {
  if (state_ == AskState::Open) return false;
  path_.clear();
  return startProgram(command_.empty() ? zenityCommand(question) : command_);
}

AskState ProgramSaveChooser::poll() {
  // Empty both while the program runs and when nothing is open, so repeated polls keep returning
  // the settled state.
  const std::optional<ChildProcess::Status> ended = programEnd();
  if (!ended) return state_;
  const ChildProcess::Status status = *ended;
  const std::string errorText = process_.errorText();
  // Checked before the exit code, since a program that ends with 1 for want of a display would
  // otherwise count as a cancel by the user.
  if (errorText.find("cannot open display") != std::string::npos) {
    // No desktop to show it on: the next way may still work.
    state_ = AskState::Unavailable;
    failure_ = "zenity cannot open a window (" + firstLine(errorText) + ")";
    return state_;
  }
  if (status == ChildProcess::Status::Exited && process_.exitCode() == 0) {
    const std::string path = firstLine(process_.output());
    // Only an absolute path is accepted: "/home/me/a.wav" is Answered, while "a.wav" or empty
    // output is Failed even though the program exited 0.
    if (path.empty() || path.front() != '/') {
      state_ = AskState::Failed;
      failure_ = "the save dialog gave no usable path";
    } else {
      state_ = AskState::Answered;
      path_ = path;
    }
  } else if (status == ChildProcess::Status::Exited && process_.exitCode() == 1) {
    state_ = AskState::Cancelled;
  } else {
    state_ = AskState::Failed;
    failure_ = status == ChildProcess::Status::Exited
                   ? "the save dialog failed (exit " + std::to_string(process_.exitCode()) +
                         "): " + firstLine(errorText)
                   : "the save dialog ended: " + process_.error();
  }
  return state_;
}

}  // namespace orbitone
