/*
 * Holds the file browser's settings behind a mutex and answers questions about file extensions.
 * The setters normalise extensions on the way in, so the matching code can compare plain strings.
 * Readers take a snapshot, a full copy that later setter calls do not alter.
 */
#include "platform/dialogs/BrowserSettings.h"

#include <algorithm>

namespace orbitone {

namespace {

char lower(char c) {
  // Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 names pass through
  // intact.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string normaliseExtension(std::string_view extension) {
  std::string e;
  e.reserve(extension.size() + 1);
  // An empty extension becomes ".", which is also what extensionOf gives for a name ending in a
  // dot.
  if (extension.empty() || extension.front() != '.') e += '.';
  for (char c : extension) e += lower(c);
  return e;
}

std::string extensionOf(std::string_view fileName) {
  // The folder part is cut off first, so a dot in it does not count: "/a.b/song" gives "", while
  // "x.tar.gz" gives ".gz".
  const std::size_t slash = fileName.find_last_of('/');
  const std::string_view name =
      slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  // A leading dot names a hidden file, not an extension.
  if (dot == std::string_view::npos || dot == 0) return "";
  std::string e(name.substr(dot));
  for (char& c : e) c = lower(c);
  return e;
}

bool BrowserFilter::admits(std::string_view fileName) const {
  if (allFiles()) return true;
  // An exact comparison, so a filter built by hand must already hold normalised extensions.
  const std::string e = extensionOf(fileName);
  return std::find(extensions.begin(), extensions.end(), e) != extensions.end();
}

std::string BrowserFilter::label() const {
  if (allFiles()) return name;
  // A long list is cut so the filter list stays readable.
  constexpr std::size_t kShown = 5;
  std::string text = name + " (";
  for (std::size_t i = 0; i < extensions.size() && i < kShown; ++i)
    text += (i ? ", " : "") + extensions[i];
  // Six extensions show as the first five followed by ", ...".
  if (extensions.size() > kShown) text += ", ...";
  return text + ")";
}

void BrowserSettings::excludeExtensions(const std::vector<std::string>& extensions) {
  std::lock_guard lock(mutex_);
  settings_.excluded.clear();
  for (const std::string& e : extensions) settings_.excluded.push_back(normaliseExtension(e));
}

void BrowserSettings::useFilters(bool offerAllFiles, const std::vector<BrowserFilter>& filters) {
  std::lock_guard lock(mutex_);
  settings_.filters.clear();
  if (offerAllFiles) settings_.filters.push_back({"All files", {}});
  for (const BrowserFilter& f : filters) {
    // A filter passed without extensions stays empty and so admits every file.
    BrowserFilter normalised{f.name, {}};
    for (const std::string& e : f.extensions)
      normalised.extensions.push_back(normaliseExtension(e));
    settings_.filters.push_back(std::move(normalised));
  }
}

void BrowserSettings::preferFilter(std::string_view extension) {
  std::lock_guard lock(mutex_);
  settings_.defaultExtension = normaliseExtension(extension);
}

std::size_t BrowserSettingsSnapshot::defaultFilter() const {
  for (std::size_t i = 0; i < filters.size(); ++i) {
    const auto& list = filters[i].extensions;
    // The all-files filter lists nothing and cannot match here. With All files, Music (.mp3) and
    // Video (.mp4), a default of ".mp4" gives 2.
    if (std::find(list.begin(), list.end(), defaultExtension) != list.end()) return i;
  }
  // Also the result for an empty filter list, so check the size before indexing.
  return 0;
}

bool BrowserSettings::addShortcut(const std::string& name, const std::string& path,
                                  const std::string& icon) {
  // One lock spans search and insertion, so two threads cannot both add the same name.
  std::lock_guard lock(mutex_);
  for (const BrowserShortcut& s : settings_.shortcuts)
    if (s.name == name) return false;
  settings_.shortcuts.push_back({name, path, icon});
  return true;
}

BrowserSettingsSnapshot BrowserSettings::snapshot() const {
  std::lock_guard lock(mutex_);
  // The copy is made before the lock is released.
  return settings_;
}

void BrowserSettings::reset() {
  std::lock_guard lock(mutex_);
  settings_ = {};
}

}  // namespace orbitone
