/*
 * Tells songs from other files by name alone, matching the extension against one fixed list
 * without opening the file.
 */
#include "import/AudioFileNames.h"

#include <algorithm>

#include "platform/dialogs/BrowserSettings.h"

namespace orbitone {

const std::vector<std::string>& audioExtensions() {
  static const std::vector<std::string> kExtensions = {".mp3", ".flac", ".ogg", ".oga",  ".opus",
                                                       ".m4a", ".aac",  ".wav", ".aiff", ".aif"};
  return kExtensions;
}

bool isAudioFileName(std::string_view path) {
  // The lookup compares whole strings, so the extension must come in the list's form, dot
  // included.
  const std::string e = extensionOf(path);
  const auto& known = audioExtensions();
  return !e.empty() && std::find(known.begin(), known.end(), e) != known.end();
}

}  // namespace orbitone
