#pragma once
// The user's own folders as the desktop names them: "XDG_MUSIC_DIR" and the others from
// $XDG_CONFIG_HOME/user-dirs.dirs, which holds the localised names ("~/Musik", "~/Vidéos").
#include <string>

namespace orbitone {

enum class UserFolder { Music, Videos, Desktop, Download };

// The folder when it exists: the one user-dirs.dirs names, else ~/Music (and so on); "" when
// neither exists.
std::string userFolder(UserFolder which);

// The home folder ($HOME), "" when unset.
std::string homeFolderPath();

}  // namespace orbitone
