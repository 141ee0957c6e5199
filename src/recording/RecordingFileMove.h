#pragma once
// Moving a finished recording to the name it is kept under (".mp4" to ".m4a" for sound).
#include <stdexcept>
#include <string>

namespace orbitone {

class RecordingMoveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `path` with its extension (from the last dot of the file name) replaced by `extension`.
std::string withExtension(const std::string& path, const std::string& extension);

// Moves the file to the same folder and name with `extension`, and returns the new path. Never
// replaces a file already there: that throws RecordingMoveError and leaves both files as they
// were, as does any other failure to move.
std::string moveToExtension(const std::string& path, const std::string& extension);

}  // namespace orbitone
