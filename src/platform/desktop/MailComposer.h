#pragma once
// Sharing a file the nearest way a desktop offers: an e-mail with the file attached, written in
// the user's own mail program. The desktop portal's composer is asked first; xdg-email (or a
// stand-in that answers as it does) otherwise. "Answered" means the composer took the mail;
// whether it was sent is the mail program's business.
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/DesktopAsk.h"
#include "platform/dialogs/ProgramAsk.h"

namespace orbitone {

class PortalRequest;

struct MailQuestion {
  std::string subject;
  std::string body;
  std::string attachment;  // a path
};

class MailComposer : public DesktopAsk {
 public:
  using Question = MailQuestion;
  virtual bool open(const MailQuestion& question) = 0;
};

// The portal's Email.ComposeEmail, the file handed over as an open descriptor.
class PortalMailComposer : public MailComposer {
 public:
  explicit PortalMailComposer(std::string busAddress = {});
  ~PortalMailComposer() override;
  bool open(const MailQuestion& question) override;
  AskState poll() override;
  std::string name() const override { return "the desktop's e-mail composer"; }

 private:
  std::string busAddress_;
  std::unique_ptr<PortalRequest> request_;
  int attachment_ = -1;
};

// xdg-email with the file attached; `command` is the program and its leading arguments (empty:
// "xdg-email"), to which the subject, body and attachment are added.
class ProgramMailComposer : public ProgramAsk<MailComposer> {
 public:
  explicit ProgramMailComposer(std::vector<std::string> command = {});
  bool open(const MailQuestion& question) override;
  AskState poll() override;
  std::string name() const override { return "xdg-email"; }

 private:
  std::vector<std::string> command_;
};

using ShareSheet = FirstAvailable<MailComposer>;

}  // namespace orbitone
