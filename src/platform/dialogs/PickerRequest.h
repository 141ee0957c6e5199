#pragma once
// What the desktop's own file chooser is asked for, whichever program shows it.
#include <string>
#include <vector>

#include "platform/dialogs/BrowserSettings.h"

namespace orbitone {

struct PickerRequest {
  bool multiple = false;
  bool folders = false;  // choose folders instead of files
  std::string title = "Open";
  std::string acceptLabel = "Open";
  std::vector<BrowserFilter> filters;  // empty: every file; an entry without extensions: all
  std::size_t currentFilter = 0;
  // Media types ("audio/*") offered as a filter of their own when there are no others.
  std::vector<std::string> mediaTypes;
};

// A "file://" address as a plain path, percent escapes decoded. Empty for any other address
// (a chooser may hand back documents that are not local files).
std::string pathOfFileUri(const std::string& uri);

// The patterns for one extension in the choosers' case-sensitive globs: "*.mp3" "*.MP3".
std::vector<std::string> globsFor(const std::string& extension);

}  // namespace orbitone
