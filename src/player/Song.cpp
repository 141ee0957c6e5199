/*
 * Derives everything a song knows from its path.
 */
#include "player/Song.h"

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/FileUrl.h"
#include "platform/storage/FileSystem.h"

namespace orbitone {

// _name must stay declared before _path, whose initialiser moves path away.
Song::Song(std::string path)
    : _name(fs::fileName(path)),
      _path(std::move(path)),
      _run(fileUrlFromPath(_path)),
      _songType(audioTypeForName(_name)) {}

}  // namespace orbitone
