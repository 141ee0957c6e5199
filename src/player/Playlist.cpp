/*
 * Keeps the songs in play order beside a set of their names, and turns the list into a text file
 * of save paths and back. Adding and removing go through both containers, which must change
 * together. Reading back yields only path lines, which the caller or a SongSink turns into songs;
 * listing the folder yields playlists that carry a name and no songs yet.
 */
#include "player/Playlist.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"

namespace orbitone {

Playlist::Playlist(std::string name)
    : _name(std::move(name)), saveFolder(DataFolders::persistent()) {}

// Equal counts are taken to mean the index is current, so the usual call costs one comparison;
// otherwise the set is rebuilt from the list.
void Playlist::SyncNames() {
  if (_names.size() == _songs.size()) return;
  _names.clear();
  for (const auto& s : _songs) _names.insert(s->GetName());
}

bool Playlist::AddSong(const SongRef& song) {
  SyncNames();
  // The insert is both the duplicate test and the registration, so the name is hashed once. `song`
  // must not be null.
  if (!_names.insert(song->GetName()).second) return false;
  _songs.push_back(song);
  return true;
}

void Playlist::RemoveSong(SongRef song) {
  for (auto it = _songs.begin(); it != _songs.end(); ++it) {
    if (*it == song) {
      // Synced while the song is still listed, so that the two erasures below leave both counts
      // equal.
      SyncNames();
      _names.erase((*it)->GetName());
      _songs.erase(it);
      return;
    }
  }
}

void Playlist::RemoveSongAt(int index) {
  if (index < 0 || index >= TotalSongs()) return;
  SyncNames();
  _names.erase(_songs[static_cast<std::size_t>(index)]->GetName());
  _songs.erase(_songs.begin() + index);
}

// Compares the pointers, not the names: another Song object made from the same path is not found.
int Playlist::Find(const SongRef& song) const {
  for (std::size_t i = 0; i < _songs.size(); ++i)
    if (_songs[i] == song) return static_cast<int>(i);
  return -1;
}

SongRef Playlist::GetSong(int index) const {
  if (index < 0 || index >= TotalSongs()) return nullptr;
  return _songs[static_cast<std::size_t>(index)];
}

std::string Playlist::Folder() {
  return DataFolders::join(DataFolders::persistent(), "PlayLists/");
}

std::string Playlist::FilePath() const {
  return Folder() + _name + ".playlist";
}

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Text shorter than three bytes simply compares unequal, so an empty file is fine.
bool startsWithByteOrderMark(const std::string& text) {
  return text.compare(0, 3, kByteOrderMark) == 0;
}

}  // namespace

void Playlist::Save() const {
  std::string text;
  // Reading drops one leading mark, so a first path that itself starts with one gets a mark in
  // front of it to lose instead.
  if (!_songs.empty() && startsWithByteOrderMark(_songs.front()->GetSavePath()))
    text = kByteOrderMark;
  for (const auto& s : _songs) text += s->GetSavePath() + "\n";
  fs::writeTextAtomically(FilePath(), text);
}

std::vector<std::string> Playlist::SplitLines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  if (startsWithByteOrderMark(content)) i = 3;
  std::string current;
  bool pending = false;  // characters (or an empty line) since the last terminator
  for (; i < content.size(); ++i) {
    char c = content[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(current);
      current.clear();
      pending = false;
      if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
    } else {
      current += c;
      pending = true;
    }
  }
  // Only an unterminated last line is left to add: "a\nb" gives two lines, and "a\n" gives one, so
  // the newline Save puts last adds no empty entry.
  if (pending) lines.push_back(current);
  return lines;
}

std::vector<std::string> Playlist::ReadPaths() const {
  return SplitLines(fs::readText(FilePath()));
}

void Playlist::Load(SongSink& player) const {
  for (const auto& line : ReadPaths()) player.AddSong(line);
}

std::vector<Playlist> Playlist::LoadPlaylists() {
  namespace stdfs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  stdfs::directory_iterator it(Folder(), ec);
  if (ec) throw stdfs::filesystem_error("cannot list the playlists", Folder(), ec);
  for (; it != stdfs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    // Kept apart from `ec`, so one bad entry neither ends the listing nor counts as its failure.
    std::error_code entryError;
    const bool file = it->is_regular_file(entryError);
    if (entryError) {
      logWarning("Playlist entry passed over: ", it->path().string(), ": ", entryError.message());
      continue;
    }
    if (file) files.push_back(it->path().string());
  }
  if (ec) logWarning("Listing the playlists stopped early: ", ec.message());

  std::vector<Playlist> result;
  for (const auto& path : files) {
    const std::string suffix = ".playlist";
    if (path.size() < suffix.size() ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Cuts the nine characters of ".playlist": "Rock.playlist" becomes "Rock", from which FilePath
    // builds the same file name again.
    name = name.substr(0, name.size() - 9);
    result.emplace_back(name);
  }
  return result;
}

}  // namespace orbitone
