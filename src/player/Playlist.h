#pragma once
// A named, ordered list of songs with a text file of its own under "<data>/PlayLists/".
// Every Save replaces the file with the whole current list, so deletions last.
#include <string>
#include <unordered_set>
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

  // false (and no change) when a song with the same file name is already listed. Looked up in
  // an index of the names, so a long playlist loads in linear time.
  bool AddSong(const SongRef& song);
  // By value: the song may be an element of this very list.
  void RemoveSong(SongRef song);
  void RemoveSongAt(int index);
  int Find(const SongRef& song) const;
  SongRef GetSong(int index) const;
  int TotalSongs() const { return static_cast<int>(_songs.size()); }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& GetName() const { return _name; }

  // Writes one line per song to the playlist's file, replacing it whole: the lines go to a
  // temporary file beside it, flushed to disk, then renamed over it, so a crash or a second
  // copy of the app never leaves a half-written or mixed file. Throws on I/O failure.
  void Save() const;
  // Every line of the playlist's file. Throws when unreadable.
  std::vector<std::string> ReadPaths() const;
  // Hands every line of the playlist's file to `player.AddSong`; the file is read whole first,
  // so an unreadable one throws before anything is handed. Throws when unreadable.
  void Load(SongSink& player) const;
  // One playlist per ".playlist" file in the folder. An entry that cannot even be looked at (a
  // symbolic-link loop, a vanished file) is passed over with a warning.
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

 private:
  // The names in `_songs`; rebuilt when `_songs` was changed from outside.
  std::unordered_set<std::string> _names;
  void SyncNames();
};

}  // namespace orbitone
