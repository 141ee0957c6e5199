#pragma once
// Reads request lines from a stream with a bound on their length, so no line, however long,
// costs more memory than the bound: the rest of an over-long line is read and dropped.
#include <cstddef>
#include <istream>
#include <string>

namespace orbitone {

class ControlLineReader {
 public:
  enum class Result { Line, TooLong, End };

  ControlLineReader(std::istream& in, std::size_t maxBytes) : in_(in), maxBytes_(maxBytes) {}

  // The next line without its "\n" (or "\r\n"). A last line without a newline still counts.
  // TooLong leaves `line` empty.
  Result next(std::string& line);

 private:
  std::istream& in_;
  std::size_t maxBytes_;
};

}  // namespace orbitone
