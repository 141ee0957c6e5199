#include "queue/MusicManager.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLoader.h"
#include "platform/audio/SpatialAudioSettings.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "player/Script.h"
#include "player/TimeText.h"
#include "queue/AudioManager.h"
#include "queue/QueueStore.h"
#include "queue/UIManager.h"

namespace orbitone {

namespace {

// What the main player's source is handed at start-up: far above its 0..1 scale, so it plays
// at full level until its volume slider moves.
constexpr float kMainPlayerStartVolume = 30.0f;
constexpr float kQueueStartVolume = 19.0f;
// Within this many seconds of a clip's start, "previous" goes one clip back.
constexpr float kRestartThresholdSeconds = 10.0f;

AudioSource* sourceOf(const _AudioManager* manager) {
  return manager ? manager->audioSource : nullptr;
}

}  // namespace

void MusicManager::onSetUp() {
  // The directivity controls act on the settings that sit beside the queue source.
  if (audioManager) Rsource = audioManager->object().component<SpatialAudioSettings>();
  if (audioManager && musicIndex >= 0 && musicIndex < static_cast<int>(musics.size()))
    audioManager->Play(musics[static_cast<std::size_t>(musicIndex)]);
  if (script && script->audioPlayer) script->audioPlayer->setVolume(kMainPlayerStartVolume);
  volume = kQueueStartVolume;

  if (!queueStorePath.empty()) {
    const KeptQueue kept = readKeptQueue(queueStorePath);
    _restoredIndex = kept.index;
    // Queued all at once: a first load that finishes at once must not end the loading (and
    // cue the kept index) before the other paths are even queued.
    _pendingFiles.insert(_pendingFiles.end(), kept.paths.begin(), kept.paths.end());
    if (!_pendingFiles.empty() && !_loadingFiles) startRoutine(LoadQueuedFiles());
    // Nothing to wait for: what was read is what is kept.
    if (kept.paths.empty()) _keptIndex = musicIndex;
  }
}

void MusicManager::onFrame() {
  if (pitchText && audioManager) pitchText->setText(FormatGeneralNumber(audioManager->Pitch()));
  if (audioManager) {
    audioManager->Pause(pause);
    audioManager->Volume(volume / 100.0f);
  }
  if (!musics.empty() && musicIndex >= 0 && musicIndex < static_cast<int>(musics.size())) {
    AudioSource* source = sourceOf(audioManager);
    const ClipRef& current = musics[static_cast<std::size_t>(musicIndex)];
    if (source && current && source->time() >= current->lengthSeconds() && !pause) {
      // Setting pause makes this fire once per clip end; the pause between clips is the wait.
      pause = true;
      callLater("PlayNext", interval, [this] { PlayNext(); });
    }
  }
  KeepQueue();
}

void MusicManager::onRemove() {
  KeepQueue();
}

void MusicManager::PlayQueued(const ClipRef& clip) {
  const auto found = std::find(musics.begin(), musics.end(), clip);
  if (found == musics.end()) return;
  const int index = static_cast<int>(found - musics.begin());
  // Choosing the current clip does not restart it, unless nothing is on the source (the queue
  // was emptied and filled again, or it ran off its end).
  AudioSource* source = sourceOf(audioManager);
  if (index == musicIndex && source && source->clip() == clip) return;
  musicIndex = index;
  if (audioManager) audioManager->Play(clip);
}

void MusicManager::PlayIndex(int index) {
  if (index < 0 || index >= static_cast<int>(musics.size()) || index == musicIndex) return;
  musicIndex = index;
  if (audioManager) audioManager->Play(musics[static_cast<std::size_t>(index)]);
}

void MusicManager::PlayNext() {
  if (musics.empty()) return;
  const int count = static_cast<int>(musics.size());
  ++musicIndex;
  if (musicIndex < count) {
    if (audioManager) audioManager->Play(musics[static_cast<std::size_t>(musicIndex)]);
  } else if (loop) {
    musicIndex = 0;
    if (audioManager) audioManager->Play(musics[0]);
  } else {
    // Past the end with looping off: silent until a clip is chosen.
    musicIndex = count;
  }
  pause = false;
}

void MusicManager::PlayPrevious() {
  if (musics.empty()) return;
  const int count = static_cast<int>(musics.size());
  --musicIndex;
  if (musicIndex < 0) musicIndex = count - 1;
  if (musicIndex < count) {
    if (audioManager) audioManager->Play(musics[static_cast<std::size_t>(musicIndex)]);
  } else if (loop) {
    musicIndex = 0;
    if (audioManager) audioManager->Play(musics[0]);
  }
  pause = false;
}

void MusicManager::SkipPrevious() {
  AudioSource* source = sourceOf(audioManager);
  if (!source) return;
  if (source->time() <= kRestartThresholdSeconds)
    PlayPrevious();
  else
    source->setTime(0.0f);
}

void MusicManager::Pause() {
  AudioSource* source = sourceOf(audioManager);
  if (source && source->hasClip()) pause = !pause;
}

void MusicManager::PauseMusic() {
  AudioSource* source = sourceOf(audioManager);
  if (source && source->hasClip()) pause = true;
}

void MusicManager::ResumeMusic() {
  AudioSource* source = sourceOf(audioManager);
  if (source && source->hasClip()) pause = false;
}

void MusicManager::AddVolume(float volumeAdded) {
  volume = std::clamp(volume + volumeAdded, 0.0f, 100.0f);
}

void MusicManager::Mute() {
  if (volume == 0.0f) {
    volume = muteVolume;
  } else {
    muteVolume = volume;
    volume = 0.0f;
  }
}

void MusicManager::volumeUpBy(float n) {
  if (volume > 100.0f - n)
    volume = 100.0f;
  else
    volume += n;
  if (uiManager) uiManager->ShowVolumeControl();
}

void MusicManager::volumeDownBy(float n) {
  if (volume < n)
    volume = 0.0f;
  else
    volume -= n;
  if (uiManager) uiManager->ShowVolumeControl();
}

void MusicManager::positionUpBy(float n) {
  AudioSource* source = sourceOf(audioManager);
  if (!source || !source->hasClip()) return;
  const float length = static_cast<float>(source->clip()->lengthSeconds());
  const float position = source->time();
  source->setTime(length > position + n ? position + n : length);
}

void MusicManager::positionDownBy(float n) {
  AudioSource* source = sourceOf(audioManager);
  if (!source || !source->hasClip()) return;
  const float position = source->time();
  source->setTime(position - n > 0.0f ? position - n : 0.0f);
}

bool MusicManager::AddClip(ClipRef clip, const std::string& path) {
  if (!clip) return false;
  if (std::find(musics.begin(), musics.end(), clip) != musics.end()) {
    logWarning(clip->name(), " is already in the queue");
    return false;
  }
  // The path list may be shorter when clips came without paths; pad it so entry i stays the
  // path of clip i.
  musicPathList.resize(musics.size());
  musics.push_back(clip);
  musicPathList.push_back(path);
  if (uiManager) uiManager->AddMusic(clip);
  AudioSource* source = sourceOf(audioManager);
  if (audioManager && source && !source->hasClip()) {
    // The first clip of an empty queue waits, paused, as the first clip does at start-up.
    musicIndex = static_cast<int>(musics.size()) - 1;
    audioManager->Play(clip);
    pause = true;
  }
  _queueDirty = true;
  return true;
}

void MusicManager::QueueFile(const std::string& path) {
  _pendingFiles.push_back(path);
  if (!_loadingFiles) startRoutine(LoadQueuedFiles());
}

Routine MusicManager::LoadQueuedFiles() {
  _loadingFiles = true;
  while (!_pendingFiles.empty()) {
    const std::string path = _pendingFiles.front();
    std::shared_ptr<ClipLoadRequest> request = ClipLoader::load(path);
    // Polled by frame: a capturing condition in the co_await expression is destroyed twice by
    // GCC 12's coroutines.
    while (!request->done()) co_await nextFrame();
    _pendingFiles.pop_front();
    if (ClipRef clip = request->clip()) {
      AddClip(clip, path);
    } else {
      logWarning("Could not add ", path, " to the queue: ", request->error());
      _queueDirty = true;
    }
  }
  _loadingFiles = false;
  if (_restoredIndex >= 0) {
    // The kept queue is back: cue the clip it was on, still paused.
    const int index = _restoredIndex;
    _restoredIndex = -1;
    if (pause) PlayIndex(index);
  }
}

void MusicManager::KeepQueue() {
  // While the kept files are still decoding, the kept queue is what the store already holds.
  if (queueStorePath.empty() || _loadingFiles) return;
  if (!_queueDirty && _keptIndex == musicIndex) return;
  KeptQueue kept;
  kept.paths = musicPathList;
  kept.paths.resize(musics.size());
  kept.index = musicIndex;
  // A failed write is logged there and tried again at the next change, not every frame.
  writeKeptQueue(queueStorePath, kept);
  _queueDirty = false;
  _keptIndex = musicIndex;
}

}  // namespace orbitone
