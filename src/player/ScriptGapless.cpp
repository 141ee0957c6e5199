// Gapless playback: while a song plays its last seconds, the song that follows it (by the
// end-of-clip rule: the next in the list, or with shuffle on the one drawn for it) is decoded and
// queued on the source, which plays it from the very next sample. The end-of-clip step then runs
// when the source has moved on, as it would after a load.
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLoader.h"
#include "player/Script.h"

namespace orbitone {

SongRef Script::joiningSong() const {
  // Repeat-one starts the same song again, and a pick that still loads decides for itself.
  if (_repeatMode || _currentIndex < 0 || _pendingLoad) return nullptr;
  if (_shuffleOn) {
    const bool stillDrawn = _followingDrawn && _followingSong != _playingSong &&
                            _currentPlayList.Find(_followingSong) >= 0;
    return stillDrawn ? _followingSong : nullptr;
  }
  // Not across the wrap from the last song to the first: a run that ends with its list (a
  // render) must not hear the first song begin, and the wrap is no album's join.
  if (_currentIndex + 1 >= _currentPlayList.TotalSongs()) return nullptr;
  return _currentPlayList.GetSong(_currentIndex + 1);
}

void Script::dropStaleFollowingSong() {
  if (!_followingSong) return;
  // Already playing (the mix crossed into it): the hand-over runs the end-of-clip step for it.
  if (audioPlayer && _followingClip && audioPlayer->clip() == _followingClip) return;
  if (joiningSong() == _followingSong) return;
  forgetFollowingSong();
  if (audioPlayer) audioPlayer->takeBackQueuedClip();
}

void Script::prepareFollowingSong() {
  if (!audioPlayer->isPlaying()) return;
  const ClipRef& clip = audioPlayer->clip();
  if (!clip || _currentPlayList.TotalSongs() == 0) return;
  if (clip->lengthSeconds() - audioPlayer->time() > kFollowingLoadSeconds) return;
  SongRef next = joiningSong();
  bool drawn = false;
  if (!next && _shuffleOn && !_repeatMode && _currentIndex >= 0 && !_pendingLoad) {
    // Drawn once for this song's end, not again every frame.
    next = _shuffle.next(_currentPlayList._songs, _playingSong);
    if (next == _playingSong) next.reset();  // a list of one song: the wrap, no join
    drawn = true;
  }
  if (!next) return;
  if (next != _followingSong || drawn) {
    forgetFollowingSong();
    _followingSong = next;
    _followingDrawn = drawn;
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
  // The list or a mode changed after the mix had crossed into the queued song, too late to take
  // it back: the end-of-clip step as it would have run at the end.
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
  _followingDrawn = false;
}

}  // namespace orbitone
