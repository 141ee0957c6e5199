#include "platform/control/ControlLineReader.h"

namespace orbitone {

ControlLineReader::Result ControlLineReader::next(std::string& line) {
  line.clear();
  std::streambuf* buffer = in_.rdbuf();
  if (!buffer) return Result::End;
  bool tooLong = false;
  bool any = false;
  // One byte at a time: a request must be answered before the next one is written, so the
  // reader may never wait for more than what is there.
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in_.setstate(std::ios::eofbit);
      if (!any) return Result::End;
      break;
    }
    any = true;
    if (c == '\n') break;
    if (tooLong) continue;
    if (line.size() >= maxBytes_ + 1) {  // room for a "\r" before the "\n"
      tooLong = true;
      line.clear();
      line.shrink_to_fit();
      continue;
    }
    line.push_back(static_cast<char>(c));
  }
  if (tooLong) return Result::TooLong;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > maxBytes_) {
    line.clear();
    return Result::TooLong;
  }
  return Result::Line;
}

}  // namespace orbitone
