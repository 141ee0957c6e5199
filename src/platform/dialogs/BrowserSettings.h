#pragma once
// What the in-app file browser shows: its filters, the default one, the extensions it hides and
// its shortcut links. One set for the whole app: whoever writes a setting last decides what
// every later dialog shows, and a dialog keeps the settings it opened with.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace orbitone {

// Extensions are compared lower-cased with a leading dot: "MP3", "mp3" and ".mp3" are one.
std::string normaliseExtension(std::string_view extension);
// The lower-cased extension of a file name with its dot (".flac"), or "" when it has none.
std::string extensionOf(std::string_view fileName);

struct BrowserFilter {
  std::string name;
  std::vector<std::string> extensions;  // normalised
  // True when the name's extension is one of this filter's, or for the all-files filter.
  bool admits(std::string_view fileName) const;
  bool allFiles() const { return extensions.empty(); }
  // "Music (.mp3)" as the filter list shows it.
  std::string label() const;
};

struct BrowserShortcut {
  std::string name;
  std::string path;
  std::string icon;  // empty: the plain folder icon
};

struct BrowserSettingsSnapshot {
  std::vector<std::string> excluded;   // normalised
  std::vector<BrowserFilter> filters;  // the all-files filter first when offered
  std::string defaultExtension;        // normalised; empty: none preferred
  std::vector<BrowserShortcut> shortcuts;
  // The filter a dialog starts with: the first one listing the default extension, else the
  // first one.
  std::size_t defaultFilter() const;
};

class BrowserSettings {
 public:
  // Files with these extensions never show.
  void excludeExtensions(const std::vector<std::string>& extensions);
  // Replaces the filters; the preferred extension stays as it was.
  void useFilters(bool offerAllFiles, const std::vector<BrowserFilter>& filters);
  // Dialogs start on the first filter that lists `extension`.
  void preferFilter(std::string_view extension);
  // Adds a link at the end of the shortcut list. False for a name already there.
  bool addShortcut(const std::string& name, const std::string& path, const std::string& icon = "");

  BrowserSettingsSnapshot snapshot() const;
  // Back to a fresh app's settings (tests).
  void reset();

 private:
  mutable std::mutex mutex_;
  BrowserSettingsSnapshot settings_;
};

}  // namespace orbitone
