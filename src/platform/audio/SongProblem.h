#pragma once
// Why a song could not be played, and the one way each reason is worded for the user. Every
// refusal of the decoder, the loader and the reader goes through songProblemText, so the same
// cause reads the same whatever the file's kind; the developer log keeps the library's detail.
#include <string>

namespace orbitone {

enum class SongProblem {
  None,
  Gone,              // no file at the path (any more)
  PermissionDenied,  // the file exists but may not be read
  CannotOpen,        // any other failure to open it (detail: the system's words)
  CannotRead,        // a read failed part-way (detail: the system's words)
  Folder,            // a folder, not a file
  NotAFile,          // a pipe, device or socket
  Empty,             // zero bytes
  NotAudio,          // content of no audio kind we know
  NotMp3,            // named .mp3, holds audio of another kind
  NoAudio,           // a known kind, but nothing in it decodes
  CutShort,          // a known kind that ends before any of its sound
  NoDecoder,         // audio of a kind we have no decoder for (detail: the codec)
  TooLarge,          // decoding it ran out of memory
  Cancelled,         // the load was called off
};

// The line shown for a song named `name`: "NAME is empty", "NAME is not an audio file", ...
std::string songProblemText(SongProblem problem, const std::string& name,
                            const std::string& detail = {});

// A refusal of what a readable regular file holds (another decoder may still read it), not of
// a file that is missing, locked, empty or a pipe.
bool problemOfContent(SongProblem problem);

// The warning of a file cut short that plays its first `seconds`: "NAME is cut short: playing
// M:SS" (minutes go past 59 rather than add an hours field).
std::string cutShortWarning(const std::string& name, double seconds);

// The problem an errno from opening or reading a file stands for.
SongProblem songProblemForErrno(int error);

// The system's words for an errno, in lower case ("input/output error").
std::string plainErrnoText(int error);

}  // namespace orbitone
