/*
 * Keeps the state of a file dialog: the folder listed, the rows picked and the final answer.
 * open() copies the request and settings, enter() reads a folder into all_, and relist() narrows
 * that to entries_ under the current filter. Clicks and cursor moves stamp rows in selected_,
 * which runs parallel to entries_, and confirm() turns the stamps into ordered paths. submitPath()
 * is the other way to an answer; both end in finish().
 */
#include "platform/dialogs/FileBrowser.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Runtime.h"
#include "platform/storage/UserFolders.h"

namespace orbitone {

namespace stdfs = std::filesystem;

namespace {

// Changes ASCII letters only, so the bytes of UTF-8 names beyond ASCII pass through untouched.
std::string lowerCopy(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool isFolder(const std::string& path) {
  std::error_code ec;
  return stdfs::is_directory(path, ec);
}

std::string home() {
  const char* h = std::getenv("HOME");
  // An empty HOME counts as unset.
  return h && *h ? h : "/";
}

// Mount points under the places where desktops mount removable drives.
std::vector<std::string> mountedDrives() {
  std::vector<std::string> drives;
  std::ifstream mounts("/proc/self/mounts");
  std::string device, point, rest;
  // Device and mount point are the first two fields; getline swallows the rest so the next read
  // starts on a new line.
  while (mounts >> device >> point && std::getline(mounts, rest)) {
    if (point.starts_with("/media/") || point.starts_with("/run/media/") ||
        point.starts_with("/mnt/"))
      drives.push_back(point);
  }
  return drives;
}

}  // namespace

bool FileBrowser::open(const BrowserRequest& request, const BrowserSettingsSnapshot& settings) {
  if (isOpen()) return false;
  request_ = request;
  settings_ = settings;
  // relist() indexes filters with filter_, so the list must hold at least one entry before enter()
  // runs below.
  if (settings_.filters.empty()) settings_.filters.push_back({"All files", {}});
  filter_ = settings_.defaultFilter();
  chosen_.clear();
  message_.clear();
  pathField = request.initialName;
  shortcuts_ = standardShortcuts();
  for (const BrowserShortcut& s : settings_.shortcuts)
    if (isFolder(s.path)) shortcuts_.push_back(s);
  state_ = State::Open;
  std::string start = request.initialFolder;
  // folder_ outlives an answer, so a browser opened again without a usable initial folder returns
  // to where it was, if that folder still exists.
  if (start.empty() || !isFolder(start)) start = isFolder(folder_) ? folder_ : home();
  if (!enter(start)) enter("/");
  return true;
}

std::vector<BrowserShortcut> FileBrowser::standardShortcuts() const {
  std::vector<BrowserShortcut> links;
  const std::string h = home();
  links.push_back({"Home", h, "home"});
  // The desktop's own folders, under their localised names when user-dirs.dirs gives them.
  const std::pair<const char*, UserFolder> named[] = {{"Music", UserFolder::Music},
                                                      {"Desktop", UserFolder::Desktop},
                                                      {"Downloads", UserFolder::Download}};
  for (const auto& [name, which] : named)
    if (const std::string folder = userFolder(which); !folder.empty())
      links.push_back({name, folder, ""});
  // A drive is named by the last part of its mount point: "/media/usb/DISK" shows as "DISK".
  for (const std::string& drive : mountedDrives())
    links.push_back({stdfs::path(drive).filename().string(), drive, "drive"});
  links.push_back({"Computer", "/", "drive"});
  return links;
}

bool FileBrowser::enter(const std::string& folder) {
  std::error_code ec;
  std::string target = stdfs::absolute(folder, ec).lexically_normal().string();
  // "/music/a/../b/" normalises to "/music/b/" and is stored as "/music/b". With the slash left
  // on, parent_path() in up() would give the same folder again. The size check keeps "/" itself.
  if (target.size() > 1 && target.back() == '/') target.pop_back();
  // Built aside and moved into all_ only at the end, so a folder that cannot be opened leaves the
  // current listing and selection alone.
  std::vector<BrowserEntry> listed;
  stdfs::directory_iterator it(target, ec);
  if (ec) {
    message_ = "Cannot open " + target + ": " + ec.message();
    return false;
  }
  for (; !ec && it != stdfs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    // Kept apart from ec, which the loop tests: an entry whose kind cannot be read, such as a
    // broken link, is treated as a file and does not end the listing.
    std::error_code kindError;
    const bool folder = it->is_directory(kindError);  // follows links
    if (!folder) {
      const std::string e = extensionOf(name);
      if (!e.empty() && std::find(settings_.excluded.begin(), settings_.excluded.end(), e) !=
                            settings_.excluded.end())
        continue;
    }
    listed.push_back({name, it->path().string(), folder});
  }
  std::sort(listed.begin(), listed.end(), [](const BrowserEntry& a, const BrowserEntry& b) {
    if (a.folder != b.folder) return a.folder;
    return lowerCopy(a.name) < lowerCopy(b.name);
  });
  folder_ = target;
  all_ = std::move(listed);
  message_.clear();
  relist();
  return true;
}

void FileBrowser::up() {
  const stdfs::path parent = stdfs::path(folder_).parent_path();
  // The parent of "/" is "/" again, so going up stops there.
  if (!parent.empty() && parent != stdfs::path(folder_)) enter(parent.string());
}

// Rebuilds entries_ from all_ without reading the disk. Row numbers change meaning here, so
// selection, cursor and anchor start over; selected_ must keep the size of entries_.
void FileBrowser::relist() {
  entries_.clear();
  const BrowserFilter& filter = settings_.filters[filter_];
  for (const BrowserEntry& e : all_) {
    if (!e.folder && (request_.target == BrowseFor::Folders || !filter.admits(e.name))) continue;
    entries_.push_back(e);
  }
  selected_.assign(entries_.size(), 0);
  cursor_ = 0;
  anchor_ = 0;
}

void FileBrowser::chooseFilter(std::size_t index) {
  if (index >= settings_.filters.size() || index == filter_) return;
  filter_ = index;
  relist();
}

void FileBrowser::click(std::size_t index, bool toggle, bool range) {
  if (index >= entries_.size()) return;
  if (!request_.multiple) toggle = range = false;
  if (range) {
    // The anchor stays put, so further ranges pivot on the same row: after a plain click on row 2,
    // a range to 4 picks 2 to 4, and a range to 0 then picks 0 to 2. Rows are stamped from top to
    // bottom whichever way the range goes.
    std::fill(selected_.begin(), selected_.end(), 0);
    const auto [from, to] = std::minmax(anchor_, index);
    for (std::size_t i = from; i <= to; ++i) selected_[i] = ++selections_;
  } else if (toggle) {
    // A row toggled off and on again gets a new, larger stamp and so moves to the end of the
    // chosen order.
    selected_[index] = selected_[index] ? 0 : ++selections_;
    anchor_ = index;
  } else {
    std::fill(selected_.begin(), selected_.end(), 0);
    selected_[index] = ++selections_;
    anchor_ = index;
  }
  cursor_ = index;
}

void FileBrowser::activate(std::size_t index) {
  if (index >= entries_.size()) return;
  // A copy, because enter() rebuilds entries_ and would leave a reference dangling.
  const BrowserEntry entry = entries_[index];
  if (entry.folder) {
    enter(entry.path);
    return;
  }
  click(index);
  confirm();
}

void FileBrowser::selectAll() {
  if (!request_.multiple) return;
  // Every row gets a new stamp, so list order replaces the order of earlier clicks.
  for (std::size_t& s : selected_) s = ++selections_;
}

bool FileBrowser::selected(std::size_t index) const {
  return index < selected_.size() && selected_[index] != 0;
}

std::size_t FileBrowser::selectionCount() const {
  return selected_.size() -
         static_cast<std::size_t>(std::count(selected_.begin(), selected_.end(), 0));
}

void FileBrowser::moveCursor(int delta, bool extend) {
  if (entries_.empty()) return;
  const long last = static_cast<long>(entries_.size()) - 1;
  // Worked out in signed numbers so that a step above the top is caught: from row 3, -10 gives -7
  // and lands on 0; with 20 rows, +10 from row 15 gives 25 and lands on 19.
  const long moved = std::clamp(static_cast<long>(cursor_) + delta, 0L, last);
  click(static_cast<std::size_t>(moved), false, extend);
}

void FileBrowser::submitPath() {
  if (pathField.empty()) return;
  std::string path = pathField;
  // Only a leading "~" alone or before a slash means the home folder; "~x" is taken as a name in
  // the current folder.
  if (path == "~" || path.starts_with("~/")) path = home() + path.substr(1);
  if (!path.starts_with("/")) path = folder_ + "/" + path;
  std::error_code ec;
  const stdfs::file_status status = stdfs::status(path, ec);
  if (ec || !stdfs::exists(status)) {
    message_ = "No such file or folder: " + path;
    return;
  }
  if (stdfs::is_directory(status)) {
    // The text stays in the field when the folder cannot be opened, so it can be corrected.
    if (enter(path)) pathField.clear();
    return;
  }
  if (request_.target == BrowseFor::Folders) {
    message_ = "Not a folder: " + path;
    return;
  }
  // A typed file is taken whatever the current filter and excluded extensions say.
  finish({stdfs::path(path).lexically_normal().string()});
}

bool FileBrowser::allows(const BrowserEntry& entry) const {
  if (entry.folder) return request_.target != BrowseFor::Files;
  return request_.target != BrowseFor::Folders;
}

bool FileBrowser::confirm() {
  if (!isOpen()) return false;
  std::vector<std::size_t> picked;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (selected_[i]) picked.push_back(i);
  // Gathered in row order, then put in the order of selection: row 5 with stamp 7 comes before row
  // 2 with stamp 9.
  std::sort(picked.begin(), picked.end(),
            [this](std::size_t a, std::size_t b) { return selected_[a] < selected_[b]; });
  std::vector<std::string> paths;
  bool folderRefused = false;
  for (std::size_t i : picked) {
    if (allows(entries_[i]))
      paths.push_back(entries_[i].path);
    else
      folderRefused = true;
  }
  // The current folder stands in only when nothing was picked. In a mixed pick for files, folders
  // are dropped and the files are still chosen.
  if (paths.empty() && !folderRefused && request_.target != BrowseFor::Files)
    paths.push_back(folder_);
  if (paths.empty()) {
    message_ = folderRefused ? "Choose files here; open a folder with a double click"
                             : "Nothing is chosen";
    return false;
  }
  if (!request_.multiple) paths.resize(1);
  finish(std::move(paths));
  return true;
}

void FileBrowser::cancel() {
  // An answer already given is not undone by a late cancel.
  if (!isOpen()) return;
  chosen_.clear();
  state_ = State::Cancelled;
}

void FileBrowser::finish(std::vector<std::string> paths) {
  chosen_ = std::move(paths);
  state_ = State::Chosen;
}

FileBrowser& fileBrowserOf(Runtime& runtime) {
  if (!runtime.fileBrowser()) runtime.setFileBrowser(std::make_shared<FileBrowser>());
  return *runtime.fileBrowser();
}

}  // namespace orbitone
