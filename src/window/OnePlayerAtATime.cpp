#include "window/OnePlayerAtATime.h"

#include "platform/audio/AudioSource.h"
#include "player/Script.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"

namespace orbitone {

bool songPlayerSounding(const Script* songs) {
  return songs && songs->audioPlayer && !songs->_pause && songs->audioPlayer->isPlaying();
}

bool queuePlayerSounding(const MusicManager* queue) {
  const AudioSource* source =
      queue && queue->audioManager ? queue->audioManager->audioSource : nullptr;
  return queue && !queue->pause && source && source->isPlaying();
}

void OnePlayerAtATime::follow(Script* songs, MusicManager* queue) {
  bool songsSounding = songPlayerSounding(songs);
  bool queueSounding = queuePlayerSounding(queue);
  const bool songsStarted = songsSounding && !songsWereSounding_;
  const bool queueStarted = queueSounding && !queueWasSounding_;
  if (songsSounding && queueSounding) {
    // Both at once: the one that has just started keeps playing; when both started in the
    // same frame the song wins, as the main player.
    if (queueStarted && !songsStarted) {
      songs->Pause();
      songsSounding = false;
    } else {
      queue->PauseMusic();
      queueSounding = false;
    }
  }
  songsWereSounding_ = songsSounding;
  queueWasSounding_ = queueSounding;
}

}  // namespace orbitone
