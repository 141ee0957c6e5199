/*
 * Sorts each named path into taken or refused, in the order given, and words the outcome for the
 * terminal. Files are tried by a real scan, while folders and song lists are taken unopened.
 */
#include "import/HandOverCheck.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "import/AudioFileNames.h"
#include "import/FolderScan.h"

namespace orbitone {

HandOverCheck checkHandOver(const std::vector<std::string>& paths) {
  HandOverCheck check;
  for (const std::string& path : paths) {
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0) {
      // The empty path is tested first because stat was not called for it and errno would be
      // stale. ENOTDIR arises when a file stands where a folder is needed, as in "a.mp3/b".
      const bool gone = path.empty() || errno == ENOENT || errno == ENOTDIR;
      check.refused.push_back((path.empty() ? std::string("(an empty path)") : path) +
                              (gone
                                   ? " does not exist"
                                   : std::string(" cannot be looked at: ") + std::strerror(errno)));
    } else if (S_ISDIR(status.st_mode) || isPlaylistFileName(path)) {
      check.taken.push_back(path);  // what is inside is the running player's to look at
    } else if (!S_ISREG(status.st_mode)) {
      check.refused.push_back(path + " is not a file");
    } else if (!scanChosenPaths({path}, {}).songs.empty()) {
      // The scan uses default rules, so a name without a telling extension is judged by its
      // content.
      check.taken.push_back(path);
    } else {
      check.refused.push_back(path + " is not an audio file");
    }
  }
  return check;
}

std::string handOverReport(const HandOverCheck& check) {
  std::string text =
      "handed " + std::to_string(check.taken.size()) + " file(s) to the running player";
  // With nothing refused the report stays one line; otherwise each refusal follows on its own
  // indented line.
  if (check.refused.empty()) return text;
  text += "; " + std::to_string(check.refused.size()) + " refused:";
  for (const std::string& line : check.refused) text += "\n  " + line;
  return text;
}

}  // namespace orbitone
