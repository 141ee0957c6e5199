#pragma once
// Where the app keeps its files. The persistent data folder is $XDG_DATA_HOME/orbitone (or
// ~/.local/share/orbitone), overridden by ORBITONE_DATA_DIR or --data-dir. The installation data
// folder defaults to "<persistent>/install" and is a setting of its own.
#include <string>

namespace orbitone {

class DataFolders {
 public:
  // Always ends without a trailing separator.
  static std::string persistent();
  static std::string installation();
  // Where the settings (the key-value store) live: $XDG_CONFIG_HOME/orbitone (or
  // ~/.config/orbitone); the data folder itself when one was given (--data-dir,
  // ORBITONE_DATA_DIR), so such a run keeps everything in it.
  static std::string settings();
  // Overrides both (installation becomes DIR/install); used by --data-dir and tests.
  static void setDataDir(const std::string& dir);
  static void setInstallationDir(const std::string& dir);
  // Joins with exactly one separator between the parts.
  static std::string join(const std::string& folder, const std::string& name);
};

}  // namespace orbitone
