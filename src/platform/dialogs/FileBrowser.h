#pragma once
// The in-app file browser's state, apart from its drawing: the folder shown, its entries under
// the current filter, the selection, shortcut links, the path field and the answer. The view
// (FileBrowserView) draws it and feeds it clicks and keys; tests drive it directly.
#include <string>
#include <vector>

#include "platform/dialogs/BrowserSettings.h"

namespace orbitone {

enum class BrowseFor { Files, Folders, FilesAndFolders };

struct BrowserRequest {
  BrowseFor target = BrowseFor::Files;
  bool multiple = false;
  std::string initialFolder;  // empty: the last folder shown, else the home folder
  std::string initialName;    // put in the path field
  std::string title = "Open";
  std::string confirmText = "Open";
};

struct BrowserEntry {
  std::string name;
  std::string path;
  bool folder = false;
};

class Runtime;

class FileBrowser {
 public:
  enum class State { Closed, Open, Chosen, Cancelled };

  // Opens with the settings as they are now. False while already open.
  bool open(const BrowserRequest& request) { return open(request, appSettings_.snapshot()); }
  bool open(const BrowserRequest& request, const BrowserSettingsSnapshot& settings);
  // What the app's dialogs show (filters, hidden kinds, shortcuts), read at each open().
  BrowserSettings& settings() { return appSettings_; }
  State state() const { return state_; }
  bool isOpen() const { return state_ == State::Open; }
  // The chosen paths, in the order they were selected (Chosen only).
  const std::vector<std::string>& chosen() const { return chosen_; }
  // Takes the answer: back to Closed, ready for the next open().
  void close() { state_ = State::Closed; }
  const BrowserRequest& request() const { return request_; }

  // --- the folder shown
  // Lists `folder`. A folder that cannot be read keeps the current listing and says why in
  // message().
  bool enter(const std::string& folder);
  void up();
  const std::string& folder() const { return folder_; }
  // Folders first, then files, each by name ignoring case; hidden entries and excluded
  // extensions left out; files only under the current filter (none when choosing folders).
  const std::vector<BrowserEntry>& entries() const { return entries_; }

  const std::vector<BrowserFilter>& filters() const { return settings_.filters; }
  std::size_t filterIndex() const { return filter_; }
  void chooseFilter(std::size_t index);

  // Home, Music, Desktop, Downloads, mounted drives, then the settings' links; only those
  // whose folder exists.
  const std::vector<BrowserShortcut>& shortcuts() const { return shortcuts_; }

  // --- selection, as a list view takes clicks: a plain click selects one entry, `toggle`
  // (Ctrl) adds or removes one, `range` (Shift) selects from the last clicked. Without
  // multiple selection every click selects just one.
  void click(std::size_t index, bool toggle = false, bool range = false);
  // A double click or Enter: opens a folder, or chooses a file.
  void activate(std::size_t index);
  void selectAll();
  bool selected(std::size_t index) const;
  std::size_t selectionCount() const;

  // --- keyboard: the cursor moves with the arrows and carries the selection (Shift extends).
  void moveCursor(int delta, bool extend = false);
  std::size_t cursor() const { return cursor_; }

  // --- the path field: a folder is entered, an existing file chosen, anything else refused
  // with a message.
  std::string pathField;
  void submitPath();

  // --- answers
  // Chooses the selected entries that the request allows (the current folder when nothing
  // is selected and folders may be chosen). False, with a message, when nothing can be.
  bool confirm();
  void cancel();

  // The last problem in plain words ("Cannot open /x: Permission denied"); empty when none.
  const std::string& message() const { return message_; }

 private:
  void relist();
  bool allows(const BrowserEntry& entry) const;
  void finish(std::vector<std::string> paths);
  std::vector<BrowserShortcut> standardShortcuts() const;

  State state_ = State::Closed;
  BrowserRequest request_;
  BrowserSettingsSnapshot settings_;
  std::size_t filter_ = 0;
  std::string folder_;
  std::vector<BrowserEntry> all_;  // the folder's visible entries before the filter
  std::vector<BrowserEntry> entries_;
  // 0: not selected; otherwise when it was selected (later selections have larger numbers).
  std::vector<std::size_t> selected_;
  std::size_t selections_ = 0;
  std::size_t cursor_ = 0;
  std::size_t anchor_ = 0;
  std::vector<BrowserShortcut> shortcuts_;
  std::vector<std::string> chosen_;
  std::string message_;
  BrowserSettings appSettings_;
};

// The app's one in-app browser, held by its runtime: every import opens this one and the
// window draws it. Made on first use.
FileBrowser& fileBrowserOf(Runtime& runtime);

}  // namespace orbitone
