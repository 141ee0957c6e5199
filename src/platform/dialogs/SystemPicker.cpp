/*
 * Runs one file question through a chain of choosers until one of them answers. open() stores the
 * request and starts the portal or the first usable program; poll() asks whichever step is active
 * and calls tryNext() when that way turns out to be missing. tryNext() moves on through the
 * programs and then to the in-app browser, noting in passedOver_ why each earlier way was skipped.
 * Every ending goes through answer(), which sets the state, paths and failure together and puts
 * the step to Done. A failure other than a missing way ends the question instead of moving on.
 */
#include "platform/dialogs/SystemPicker.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/dialogs/FileBrowser.h"

namespace orbitone {

namespace {

// Looked up first, so a missing program is passed over instead of failing as a child.
bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // An unset PATH falls back to the two usual folders.
  std::string folders = path ? path : "/usr/bin:/bin";
  std::size_t begin = 0;
  // The test includes begin == size, so an empty entry at the end of PATH is looked at as well.
  while (begin <= folders.size()) {
    std::size_t end = folders.find(':', begin);
    if (end == std::string::npos) end = folders.size();
    // An empty entry means the current folder: "/usr/bin::/bin" is searched as "/usr/bin", "." and
    // "/bin".
    const std::string folder = end > begin ? folders.substr(begin, end - begin) : ".";
    if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    begin = end + 1;
  }
  return false;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& p : parts) text += (text.empty() ? "" : separator) + p;
  return text;
}

}  // namespace

SystemPicker::SystemPicker(FileBrowser* browser) : SystemPicker(browser, Ways{}) {}

SystemPicker::SystemPicker(FileBrowser* browser, Ways ways)
    : browser_(browser), ways_(std::move(ways)) {}

SystemPicker::~SystemPicker() = default;

std::vector<std::string> SystemPicker::programCommand(const std::string& program,
                                                      const PickerRequest& request) {
  std::vector<std::string> filters;
  for (const BrowserFilter& f : request.filters) {
    std::vector<std::string> globs;
    if (f.allFiles()) globs.push_back("*");
    for (const std::string& e : f.extensions)
      for (const std::string& g : globsFor(e)) globs.push_back(g);
    // Built in zenity's form, such as "Images | *.png *.jpg"; the kdialog branch takes it apart
    // again.
    filters.push_back(f.label() + " | " + joined(globs, " "));
  }
  if (program == "kdialog") {
    std::vector<std::string> argv = {"kdialog", "--title", request.title};
    if (request.folders) {
      // Returns before the filters and the multiple flag, so a folder question in kdialog uses
      // neither.
      argv.insert(argv.end(), {"--getexistingdirectory", "."});
      return argv;
    }
    argv.push_back("--getopenfilename");
    argv.push_back(".");
    // kdialog's filter: "Label (*.a *.b)|Other (*)" with '|' between filters.
    std::vector<std::string> kdFilters;
    for (const std::string& f : filters) {
      // For "Images | *.png *.jpg" bar is 6, so the label is "Images", the globs start at 9, and
      // the result is "Images (*.png *.jpg)".
      const std::size_t bar = f.find(" | ");
      kdFilters.push_back(f.substr(0, bar) + " (" + f.substr(bar + 3) + ")");
    }
    if (!kdFilters.empty()) argv.push_back(joined(kdFilters, "|"));
    if (request.multiple) argv.insert(argv.end(), {"--multiple", "--separate-output"});
    return argv;
  }
  // zenity: one path per line, so '|' (its default separator) may appear in names.
  std::vector<std::string> argv = {"zenity", "--file-selection", "--title=" + request.title,
                                   "--separator=\n"};
  if (request.folders) argv.push_back("--directory");
  if (request.multiple) argv.push_back("--multiple");
  if (!request.folders) {
    // zenity offers its first filter first, so the current one goes to the front.
    const std::size_t current = request.currentFilter < filters.size() ? request.currentFilter : 0;
    if (!filters.empty()) argv.push_back("--file-filter=" + filters[current]);
    for (std::size_t i = 0; i < filters.size(); ++i)
      if (i != current) argv.push_back("--file-filter=" + filters[i]);
  }
  return argv;
}

bool SystemPicker::open(const PickerRequest& request) {
  if (busy()) return false;
  request_ = request;
  paths_.clear();
  failure_.clear();
  passedOver_.clear();
  via_.clear();
  program_ = 0;
  state_ = State::Open;
  step_ = ways_.portal ? Step::Portal : Step::Program;
  if (step_ == Step::Portal) {
    via_ = "desktop portal";
    // The result is not looked at here; poll() reads the portal's state and moves on if it is
    // Unavailable.
    portal_.open(request_);
  } else {
    // This may already end in Failed when no way is left, and open() still returns true, so the
    // outcome has to be read from the state.
    tryNext();
  }
  return true;
}

void SystemPicker::tryNext() {
  while (program_ < ways_.programs.size()) {
    // The index advances before the attempt, so a later call from poll() goes on with the next
    // program and does not repeat this one.
    const std::string program = ways_.programs[program_++];
    if (!onPath(program)) {
      passedOver_.push_back(program + " is not installed");
      continue;
    }
    chooser_ = std::make_unique<FileChooser>(programCommand(program, request_));
    // Only a started program counts as the active step; whether it can show a window is learnt
    // later in poll().
    if (chooser_->open()) {
      step_ = Step::Program;
      via_ = program;
      return;
    }
    passedOver_.push_back(chooser_->failure());
  }
  chooser_.reset();
  // A browser that is already open is left alone, and the question then fails below.
  if (browser_ && !browser_->isOpen()) {
    BrowserRequest b;
    b.target = request_.folders ? BrowseFor::Folders : BrowseFor::Files;
    b.multiple = request_.multiple;
    b.title = request_.title;
    b.confirmText = request_.acceptLabel;
    BrowserSettingsSnapshot settings;
    settings.filters = request_.filters;
    // The settings get at least one filter, so the default currentFilter check below has an entry
    // to look at.
    if (settings.filters.empty()) settings.filters.push_back({"All files", {}});
    if (request_.currentFilter < settings.filters.size() &&
        !settings.filters[request_.currentFilter].allFiles())
      settings.defaultExtension = settings.filters[request_.currentFilter].extensions.front();
    browser_->open(b, settings);
    step_ = Step::Browser;
    via_ = "file browser";
    logInfo("No desktop file chooser answered (", joined(passedOver_, "; "),
            "); using the app's file browser");
    return;
  }
  answer(State::Failed, {},
         "No file chooser is available: " +
             (passedOver_.empty() ? std::string("none configured") : joined(passedOver_, "; ")));
}

SystemPicker::State SystemPicker::poll() {
  if (state_ != State::Open) return state_;
  switch (step_) {
    case Step::Portal:
      switch (portal_.poll()) {
        case PortalChooser::State::Open:
        case PortalChooser::State::Idle:
          break;
        case PortalChooser::State::Chosen:
          // The failure text is passed along with the paths, as a note on a pick that succeeded.
          answer(State::Chosen, portal_.paths(), portal_.failure());
          break;
        case PortalChooser::State::Cancelled:
          answer(State::Cancelled, {}, "");
          break;
        case PortalChooser::State::Failed:
          answer(State::Failed, {}, portal_.failure());
          break;
        case PortalChooser::State::Unavailable:
          passedOver_.push_back(portal_.failure());
          tryNext();
          break;
      }
      break;
    case Step::Program: {
      const FileChooser::State s = chooser_->poll();
      if (s == FileChooser::State::Chosen) {
        answer(State::Chosen, chooser_->paths(), "");
      } else if (s == FileChooser::State::Cancelled) {
        answer(State::Cancelled, {}, "");
      } else if (s == FileChooser::State::Failed) {
        // A chooser that cannot reach a display is as good as missing.
        const bool noDisplay = chooser_->failure().find("display") != std::string::npos;
        if (noDisplay) {
          // The reason is stored before tryNext(), which replaces or drops the chooser it comes
          // from.
          passedOver_.push_back(chooser_->failure());
          tryNext();
        } else {
          answer(State::Failed, {}, chooser_->failure());
        }
      }
      break;
    }
    case Step::Browser:
      if (browser_->state() == FileBrowser::State::Chosen) {
        // The paths are taken before close(), so the result does not depend on what the browser
        // keeps afterwards.
        answer(State::Chosen, browser_->chosen(), "");
        browser_->close();
      } else if (browser_->state() == FileBrowser::State::Cancelled) {
        answer(State::Cancelled, {}, "");
        browser_->close();
      }
      break;
    case Step::Done:
      break;
  }
  return state_;
}

void SystemPicker::answer(State state, std::vector<std::string> paths, std::string failure) {
  state_ = state;
  step_ = Step::Done;
  paths_ = std::move(paths);
  failure_ = std::move(failure);
  // A failure is not logged here; its text is left for the caller in failure().
  if (!passedOver_.empty() && state != State::Failed)
    logInfo("File chooser: ", via_, " (passed over: ", joined(passedOver_, "; "), ")");
}

}  // namespace orbitone
