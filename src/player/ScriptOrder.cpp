// The order of the song list and shuffled play.
#include <algorithm>

#include "platform/core/Log.h"
#include "player/Script.h"

namespace orbitone {

void Script::ReorderSongs(const std::vector<std::size_t>& order) {
  const std::size_t count = _currentPlayList._songs.size();
  if (order.size() != count || _songsList.size() != count) return;
  std::vector<bool> seen(count, false);
  for (std::size_t i : order) {
    if (i >= count || seen[i]) return;
    seen[i] = true;
  }
  const SongRef current = _currentIndex >= 0 ? _currentPlayList.GetSong(_currentIndex) : nullptr;
  std::vector<SongRef> songs;
  std::vector<SceneObject*> entries;
  songs.reserve(count);
  entries.reserve(count);
  for (std::size_t i : order) {
    songs.push_back(_currentPlayList._songs[i]);
    entries.push_back(_songsList[i]);
  }
  _currentPlayList._songs = std::move(songs);
  _songsList = std::move(entries);
  // The entries stay where they are under the list container: the list is drawn, walked and
  // played through _songsList, and moving 100k children one by one would take long.
  if (current) _currentIndex = _currentPlayList.Find(current);
  dropStaleFollowingSong();
  SaveAfterEdit();
}

void Script::ChangeShuffle() {
  _shuffleOn = !_shuffleOn;
  _shuffle.restart();
  // The song playing counts as heard in the new round.
  if (_shuffleOn && _playingSong) _shuffle.played(_playingSong);
  dropStaleFollowingSong();
  logInfo(_shuffleOn ? "Shuffle on" : "Shuffle off");
}

}  // namespace orbitone
