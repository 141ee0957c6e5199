#pragma once
// The queue kept between runs: the files of its clips, in play order, and the clip it was on.
// Kept as a small JSON file, rewritten whole through a temporary file and a rename.
#include <string>
#include <vector>

namespace orbitone {

struct KeptQueue {
  std::vector<std::string> paths;
  int index = 0;
};

// What the file holds; an empty queue when it is missing, and a warning in the log (and an
// empty queue) when it cannot be read or is damaged, so a bad file never stops the start.
KeptQueue readKeptQueue(const std::string& filePath);
// False (with a warning in the log) when the file cannot be written.
bool writeKeptQueue(const std::string& filePath, const KeptQueue& queue);

}  // namespace orbitone
