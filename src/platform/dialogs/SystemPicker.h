#pragma once
// The desktop's own file chooser, whichever there is: the desktop portal over the session bus
// when it answers, else zenity, else kdialog, else the app's own file browser. open() returns
// at once; poll() once per frame moves down that list when a way turns out to be missing and
// tells when the user has answered.
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/FileChooser.h"
#include "platform/dialogs/PickerRequest.h"
#include "platform/dialogs/PortalChooser.h"

namespace orbitone {

class FileBrowser;

class SystemPicker {
 public:
  enum class State { Idle, Open, Chosen, Cancelled, Failed };

  struct Ways {
    bool portal = true;
    std::vector<std::string> programs = {"zenity", "kdialog"};
  };

  // `browser` is the last resort; null leaves it out.
  explicit SystemPicker(FileBrowser* browser);
  SystemPicker(FileBrowser* browser, Ways ways);
  ~SystemPicker();

  // False while a pick is in progress.
  bool open(const PickerRequest& request);
  State poll();
  State state() const { return state_; }
  bool busy() const { return state_ == State::Open; }
  const std::vector<std::string>& paths() const { return paths_; }
  // Failed: why; Chosen: a note about answers left out (addresses that are not local files).
  const std::string& failure() const { return failure_; }
  // The chooser that is answering or answered: "desktop portal", "zenity", "kdialog",
  // "file browser"; empty before the first open().
  const std::string& via() const { return via_; }

  // The argument vector that shows `request` in zenity or kdialog.
  static std::vector<std::string> programCommand(const std::string& program,
                                                 const PickerRequest& request);

 private:
  enum class Step { Portal, Program, Browser, Done };
  void tryNext();
  void answer(State state, std::vector<std::string> paths, std::string failure);

  FileBrowser* browser_;
  Ways ways_;
  PickerRequest request_;
  State state_ = State::Idle;
  Step step_ = Step::Done;
  std::size_t program_ = 0;  // next program to try
  PortalChooser portal_;
  std::unique_ptr<FileChooser> chooser_;
  std::vector<std::string> paths_;
  std::string failure_;
  std::string via_;
  // Why earlier ways were passed over, for the log.
  std::vector<std::string> passedOver_;
};

}  // namespace orbitone
