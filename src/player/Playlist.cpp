#include "player/Playlist.h"

#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"

namespace orbitone {

Playlist::Playlist(std::string name) : _name(std::move(name)), saveFolder(DataFolders::persistent()) {}

bool Playlist::AddSong(const SongRef& song) {
  for (const auto& s : _songs)
    if (s->GetName() == song->GetName()) return false;
  _songs.push_back(song);
  return true;
}

void Playlist::RemoveSong(const SongRef& song) {
  for (auto it = _songs.begin(); it != _songs.end(); ++it) {
    if (*it == song) {
      _songs.erase(it);
      return;
    }
  }
}

void Playlist::RemoveSongAt(int index) {
  if (index < 0 || index >= TotalSongs()) return;
  _songs.erase(_songs.begin() + index);
}

int Playlist::Find(const SongRef& song) const {
  for (std::size_t i = 0; i < _songs.size(); ++i)
    if (_songs[i] == song) return static_cast<int>(i);
  return -1;
}

SongRef Playlist::GetSong(int index) const {
  if (index < 0 || index >= TotalSongs()) return nullptr;
  return _songs[static_cast<std::size_t>(index)];
}

std::string Playlist::Folder() { return DataFolders::join(DataFolders::persistent(), "PlayLists/"); }

std::string Playlist::FilePath() const { return Folder() + _name + ".playlist"; }

void Playlist::Save() const {
  // One append for the whole list: two saves never interleave their lines.
  std::string text;
  for (const auto& s : _songs) text += s->GetSavePath() + "\n";
  fs::appendText(FilePath(), text);
}

std::vector<std::string> Playlist::SplitLines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  if (content.size() >= 3 && static_cast<unsigned char>(content[0]) == 0xEF &&
      static_cast<unsigned char>(content[1]) == 0xBB && static_cast<unsigned char>(content[2]) == 0xBF)
    i = 3;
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
  if (pending) lines.push_back(current);
  return lines;
}

void Playlist::Load(SongSink& player) const {
  std::string content = fs::readText(FilePath());
  for (const auto& line : SplitLines(content)) player.AddSong(line);
}

std::vector<Playlist> Playlist::LoadPlaylists() {
  std::vector<Playlist> result;
  for (const auto& path : fs::listFiles(Folder())) {
    const std::string suffix = ".playlist";
    if (path.size() < suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.size() - 9);
    result.emplace_back(name);
  }
  return result;
}

}  // namespace orbitone
