#pragma once
// How the player's records read through the control interface.
#include "platform/control/ControlError.h"
#include "player/Playlist.h"
#include "player/Song.h"

namespace orbitone {

inline void to_json(Json& j, const Song& song) {
  j = {{"name", song.GetName()}, {"path", song.GetSavePath()}, {"run", song.GetPath()}};
}

inline void to_json(Json& j, const Playlist& playlist) {
  Json songs = Json::array();
  for (const auto& song : playlist._songs)
    if (song) songs.push_back(song->GetSavePath());
  j = {{"name", playlist.GetName()}, {"songs", songs}};
}

}  // namespace orbitone
