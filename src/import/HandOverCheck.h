#pragma once
// What a second start hands to the player already running: the paths it named, looked at
// first, so the start can say which were refused and why (the running player answers only
// whether it took anything) and hand nothing over when nothing could be taken.
#include <string>
#include <vector>

namespace orbitone {

struct HandOverCheck {
  std::vector<std::string> taken;    // files, song lists and folders worth handing over
  std::vector<std::string> refused;  // "PATH does not exist", "PATH is not an audio file"
};

HandOverCheck checkHandOver(const std::vector<std::string>& paths);

// "handed 1 file(s) to the running player; 8 refused: ..." for the terminal.
std::string handOverReport(const HandOverCheck& check);

}  // namespace orbitone
