#include "player/SongTrouble.h"

#include <sys/stat.h>
#include <unistd.h>

namespace orbitone {

std::string plainSongTrouble(const std::string& path) {
  struct stat status {};
  if (path.empty() || stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return kSongGone;
  if (access(path.c_str(), R_OK) != 0) return kSongNotReadable;
  return kSongHoldsNoAudio;
}

}  // namespace orbitone
