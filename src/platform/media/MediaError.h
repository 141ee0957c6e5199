#pragma once
// Failures inside the recording kit's encoder thread. They never cross into the frame loop: the
// recorder turns them into a logged error and a result without a path.
#include <stdexcept>
#include <string>

namespace orbitone {

class MediaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "what failed: FFmpeg's text for code".
std::string ffmpegErrorText(const std::string& what, int code);

}  // namespace orbitone
