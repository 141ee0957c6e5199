#include "player/Song.h"

#include "platform/storage/FileSystem.h"

namespace orbitone {

Song::Song(std::string path)
    : _name(fs::fileName(path)), _path(std::move(path)), _run("file:///" + _path) {}

}  // namespace orbitone
