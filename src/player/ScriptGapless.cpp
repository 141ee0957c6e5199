// Gapless playback: while a song plays its last seconds, the song that follows it (by the
// end-of-clip rule: the next in the list, or with shuffle on the one drawn for it) is decoded and
// queued on the source, which plays it from the very next sample. The end-of-clip step then runs
// when the source has moved on, as it would after a load.
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLoader.h"
#include "player/Script.h"

namespace orbitone {

void Script::prepareFollowingSong() {
  // Repeat-one starts the same song again: nothing follows it.
  if (_repeatMode || _currentIndex < 0 || !audioPlayer->isPlaying()) return;
  const ClipRef& clip = audioPlayer->clip();
  const int total = _currentPlayList.TotalSongs();
  if (!clip || total == 0) return;
  if (clip->lengthSeconds() - audioPlayer->time() > kFollowingLoadSeconds) return;
  SongRef next;
  if (!_shuffleOn) {
    // Not across the wrap from the last song to the first: a run that ends with its list (a
    // render) must not hear the first song begin, and the wrap is no album's join.
    if (_currentIndex + 1 >= total) return;
    next = _currentPlayList.GetSong(_currentIndex + 1);
  } else if (_followingSong && _currentPlayList.Find(_followingSong) >= 0) {
    next = _followingSong;  // drawn once for this song's end, not again every frame
  } else {
    next = _shuffle.next(_currentPlayList._songs, _playingSong);
  }
  if (!next) return;
  if (next != _followingSong) {
    forgetFollowingSong();
    _followingSong = next;
    _followingLoad = ClipLoader::load(next->GetPath(), next->GetType());
  }
  if (_followingLoad && _followingLoad->done()) {
    // A song that cannot be decoded is left to the end-of-clip step, which reports it.
    if (_followingLoad->error().empty() && _followingLoad->warning().empty())
      _followingClip = _followingLoad->clip();
    _followingLoad.reset();
  }
  if (_followingClip && !audioPlayer->hasQueuedClip()) {
    _followingClip->setName(next->GetName());
    // Songs of other channel counts or rates, or streamed ones, start after the end instead,
    // from this clip without a load.
    audioPlayer->queueNext(_followingClip);
  }
}

void Script::handOverToFollowingSong() {
  audioPlayer->followQueuedClip();
  if (!_followingClip || audioPlayer->clip() != _followingClip) return;
  const SongRef song = _followingSong;
  const ClipRef clip = _followingClip;
  forgetFollowingSong();
  tellSongEnded();
  // Repeat-one was chosen after the song was queued, or the list changed under it: the
  // end-of-clip step as it would have run at the end.
  const int index = _currentPlayList.Find(song);
  if (_repeatMode && _playingSong) {
    startRoutine(PlaySong(_playingSong));
    return;
  }
  if (index < 0) {
    Next();
    return;
  }
  _currentIndex = index;
  for (const auto& handler : _songChosenHandlers) handler(_currentIndex);
  showPlayingSong(song, clip);
  _endHandled = false;
  tellSongStarted(song);
}

ClipRef Script::takeFollowingClip(const SongRef& song) {
  if (!song || song != _followingSong || !_followingClip) return nullptr;
  ClipRef clip = std::move(_followingClip);
  forgetFollowingSong();
  return clip;
}

std::shared_ptr<ClipLoadRequest> Script::takeFollowingLoad(const SongRef& song) {
  if (!song || song != _followingSong || !_followingLoad) return nullptr;
  std::shared_ptr<ClipLoadRequest> load = std::move(_followingLoad);
  forgetFollowingSong();
  return load;
}

void Script::forgetFollowingSong() {
  if (_followingLoad) _followingLoad->cancel();
  _followingLoad.reset();
  _followingSong.reset();
  _followingClip.reset();
}

}  // namespace orbitone
