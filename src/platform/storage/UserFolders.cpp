/*
 * Finds a user's media folders by asking the desktop's user-dirs.dirs first and falling back to
 * the usual English name under the home folder. Both candidates must exist as folders before
 * userFolder returns one. An empty string means "none" at each stage, so a failed lookup simply
 * leads on to the next candidate.
 */
#include "platform/storage/UserFolders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace orbitone {

namespace {

bool isFolder(const std::string& path) {
  struct stat status {};
  return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

const char* keyOf(UserFolder which) {
  switch (which) {
    case UserFolder::Music:
      return "XDG_MUSIC_DIR";
    case UserFolder::Videos:
      return "XDG_VIDEOS_DIR";
    case UserFolder::Desktop:
      return "XDG_DESKTOP_DIR";
    case UserFolder::Download:
      return "XDG_DOWNLOAD_DIR";
  }
  return "";
}

const char* usualName(UserFolder which) {
  switch (which) {
    case UserFolder::Music:
      return "Music";
    case UserFolder::Videos:
      return "Videos";
    case UserFolder::Desktop:
      return "Desktop";
    case UserFolder::Download:
      return "Downloads";
  }
  return "";
}

// The value of `key` in user-dirs.dirs: a line KEY="$HOME/Name" or KEY="/absolute/path".
std::string namedInUserDirs(const char* key, const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored in favour of ~/.config, as the XDG convention asks.
  const std::string file =
      (config && *config == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  const std::string prefix = std::string(key) + "=\"";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::size_t end = line.rfind('"');
    // With the closing quote missing, rfind lands on the opening one, which lies inside the
    // prefix, and the line yields nothing.
    if (end == std::string::npos || end < prefix.size()) return "";
    std::string value = line.substr(prefix.size(), end - prefix.size());
    // With home "/home/u", "$HOME/Musik" loses its first five characters and becomes
    // "/home/u/Musik".
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    // "$HOME/" alone means the desktop has turned the folder off.
    if (value.empty() || value[0] != '/' || value == home || value == home + "/") return "";
    return value;
  }
  return "";
}

}  // namespace

std::string homeFolderPath() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) : std::string();
}

std::string userFolder(UserFolder which) {
  const std::string home = homeFolderPath();
  // Without a home, the fallback would become "/Music" at the root.
  if (home.empty()) return "";
  const std::string named = namedInUserDirs(keyOf(which), home);
  if (isFolder(named)) return named;
  const std::string usual = home + "/" + usualName(which);
  return isFolder(usual) ? usual : std::string();
}

}  // namespace orbitone
