/*
 * Sorts the reasons a song cannot be played and words them for people. An errno becomes a
 * SongProblem, and a SongProblem with the song's name becomes a sentence, with plainErrnoText able
 * to supply the system's own reason as the detail. The functions keep no state of their own.
 */
#include "platform/audio/SongProblem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace orbitone {

std::string plainErrnoText(int error) {
  std::string text = std::strerror(error);
  // Lower case lets the text follow a colon in the middle of a sentence. The cast to unsigned char
  // is needed because tolower is undefined for negative values other than EOF.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// True when the fault lies in what the file holds, not in reaching or reading it; Empty and
// TooLarge count as false.
bool problemOfContent(SongProblem problem) {
  switch (problem) {
    case SongProblem::NotAudio:
    case SongProblem::NotMp3:
    case SongProblem::NoAudio:
    case SongProblem::CutShort:
    case SongProblem::NoDecoder:
      return true;
    default:
      return false;
  }
}

std::string cutShortWarning(const std::string& name, double seconds) {
  // Rounds down and lifts a negative length to zero, so the time shown is never longer than what
  // plays.
  const auto whole = static_cast<long long>(std::max(0.0, std::floor(seconds)));
  char played[32];
  // 125.9 seconds gives "2:05". Minutes are not split into hours: 3725 seconds gives "62:05".
  std::snprintf(played, sizeof played, "%lld:%02lld", whole / 60, whole % 60);
  return songProblemText(SongProblem::CutShort, name) + ": playing " + played;
}

SongProblem songProblemForErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    // ESTALE comes from network file systems when the file behind a handle no longer exists.
    case ESTALE:
      return SongProblem::Gone;
    case EACCES:
    case EPERM:
      return SongProblem::PermissionDenied;
    case EISDIR:
      return SongProblem::Folder;
    default:
      return SongProblem::CannotOpen;
  }
}

// `detail` is used only for CannotOpen, CannotRead and NoDecoder; the first two have a stock
// reason when it is empty.
std::string songProblemText(SongProblem problem, const std::string& name,
                            const std::string& detail) {
  switch (problem) {
    case SongProblem::None:
      return {};
    case SongProblem::Gone:
      return name + " is gone";
    case SongProblem::PermissionDenied:
      return name + " cannot be opened: permission denied";
    case SongProblem::CannotOpen:
      return name + " cannot be opened: " + (detail.empty() ? "the system refused it" : detail);
    case SongProblem::CannotRead:
      return name + " cannot be read: " + (detail.empty() ? "the system refused it" : detail);
    case SongProblem::Folder:
      return name + " is a folder, not a song";
    case SongProblem::NotAFile:
      return name + " is not a file (a pipe, device or socket)";
    case SongProblem::Empty:
      return name + " is empty";
    case SongProblem::NotAudio:
      return name + " is not an audio file";
    case SongProblem::NotMp3:
      return name + " holds no MP3 audio";
    case SongProblem::NoAudio:
      return name + " holds no audio we can read";
    case SongProblem::CutShort:
      return name + " is cut short";
    case SongProblem::NoDecoder:
      return name + " holds audio we have no decoder for" +
             (detail.empty() ? std::string() : " (" + detail + ")");
    case SongProblem::TooLarge:
      return name + " is too large to decode: not enough memory";
    case SongProblem::Cancelled:
      return "load cancelled";
  }
  // Reached only by a value outside the cases above. The switch has no default, so a compiler can
  // warn when a new problem lacks its text.
  return name + " cannot be played";
}

}  // namespace orbitone
