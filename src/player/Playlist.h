#pragma once
// A named, ordered list of songs with a text file of its own under "<data>/PlayLists/".
// Files are append-only: every Save adds the whole list again.
#include <string>
#include <vector>

#include "player/Song.h"

namespace orbitone {

// Whoever takes the lines of a playlist file (the player controller).
class SongSink {
 public:
  virtual ~SongSink() = default;
  virtual void AddSong(const std::string& path) = 0;
};

class Playlist {
 public:
  explicit Playlist(std::string name);

  // false (and no change) when a song with the same file name is already listed.
  bool AddSong(const SongRef& song);
  void RemoveSong(const SongRef& song);
  void RemoveSongAt(int index);
  int Find(const SongRef& song) const;
  SongRef GetSong(int index) const;
  int TotalSongs() const { return static_cast<int>(_songs.size()); }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& GetName() const { return _name; }

  // Appends one line per song to the playlist's file. Throws on I/O failure.
  void Save() const;
  // Hands every line of the playlist's file to `player.AddSong`. Throws when unreadable.
  void Load(SongSink& player) const;
  static std::vector<Playlist> LoadPlaylists();
  void SavePlayList() {}

  // "<persistent data>/PlayLists/" and this playlist's file in it.
  static std::string Folder();
  std::string FilePath() const;
  // Splits file content into lines at LF, CR or CRLF, honouring a leading UTF-8 BOM.
  static std::vector<std::string> SplitLines(const std::string& content);

  std::vector<SongRef> _songs;
  std::string _name;
  std::string saveFolder;
  std::string playlist;
};

}  // namespace orbitone
