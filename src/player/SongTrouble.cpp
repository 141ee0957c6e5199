#include "player/SongTrouble.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/audio/SongProblem.h"

namespace orbitone {

std::string plainSongTrouble(const std::string& path) {
  // Opened as the decoder opens it, so the cause is the one the load met.
  const int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    switch (songProblemForErrno(path.empty() ? ENOENT : errno)) {
      case SongProblem::Gone:
      case SongProblem::Folder:
        return kSongGone;
      case SongProblem::PermissionDenied:
        return kSongNotReadable;
      default:
        return kSongHoldsNoAudio;
    }
  }
  struct stat status {};
  const bool folder = fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
  close(fd);
  return folder ? kSongGone : kSongHoldsNoAudio;
}

}  // namespace orbitone
