#pragma once
// One audio file known by its path. Immutable after construction.
#include <memory>
#include <string>

#include "platform/audio/AudioType.h"

namespace orbitone {

class Song {
 public:
  explicit Song(std::string path);

  const std::string& GetName() const { return _name; }
  // The loading address: "file:///" followed by the path with its special characters escaped,
  // so the loader finds the file whatever its name holds ("%", "#", spaces).
  const std::string& GetPath() const { return _run; }
  // The plain path that playlist files store.
  const std::string& GetSavePath() const { return _path; }
  // MPEG for a name ending in ".mp3"; any other file is read by its content.
  AudioType GetType() const { return _songType; }

 private:
  std::string _name;
  std::string _path;
  std::string _run;
  AudioType _songType;
};

using SongRef = std::shared_ptr<Song>;

}  // namespace orbitone
