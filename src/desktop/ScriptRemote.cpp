#include "desktop/ScriptRemote.h"

#include <cstdio>
#include <functional>

#include "import/CoverLibrary.h"
#include "import/TagLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "player/Script.h"

namespace orbitone {

ScriptRemote::ScriptRemote(Script& script, Hooks hooks)
    : script_(script), hooks_(std::move(hooks)) {}

std::string fileUrlOf(const std::string& path) {
  std::string url = "file://";
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  return url;
}

RemoteStatus ScriptRemote::status() const {
  const AudioSource* source = script_.audioPlayer;
  if (!source || !source->clip() || !script_._started) return RemoteStatus::Stopped;
  if (source->isPlaying() && !script_._pause) return RemoteStatus::Playing;
  if (stopped_ && source->time() <= 0.0f) return RemoteStatus::Stopped;
  return RemoteStatus::Paused;
}

RemoteTrack ScriptRemote::track() const {
  RemoteTrack track;
  if (script_._currentIndex < 0) return track;
  const SongRef song = script_._currentPlayList.GetSong(script_._currentIndex);
  if (!song) return track;
  // The index keeps two copies of one file apart; the hash keeps the id from following a song
  // that moved in the list.
  char id[48];
  std::snprintf(id, sizeof id, "%d_%zx", script_._currentIndex,
                std::hash<std::string>{}(song->GetSavePath()));
  track.id = id;
  track.title = song->GetName();
  track.url = fileUrlOf(song->GetSavePath());
  // Tags arrive a little after a song is first shown; until then the file name stands in.
  TagLibrary* library = script_.links.tags.get();
  if (const AudioTags* tags = library ? library->find(song->GetSavePath()) : nullptr) {
    if (!tags->title.empty()) track.title = tags->title;
    track.artist = tags->artist;
    track.album = tags->album;
    track.lengthSeconds = tags->durationSeconds;
  }
  if (const SongCover* cover = CoverLibrary::shared().find(song->GetSavePath());
      cover && !cover->file.empty())
    track.artUrl = fileUrlOf(cover->file);
  const AudioSource* source = script_.audioPlayer;
  // Until the song has loaded, the clip on the source is the previous song's.
  if (source && source->clip() && source->clip()->name() == song->GetName())
    track.lengthSeconds = source->clip()->lengthSeconds();
  return track;
}

double ScriptRemote::positionSeconds() const {
  return script_.audioPlayer ? script_.audioPlayer->time() : 0.0;
}

double ScriptRemote::volume() const {
  return script_.audioPlayer ? script_.audioPlayer->volume() : 0.0;
}

RemoteLoop ScriptRemote::loop() const {
  return script_._repeatMode ? RemoteLoop::Track : RemoteLoop::Playlist;
}

bool ScriptRemote::hasSongs() const {
  return script_._currentPlayList.TotalSongs() > 0;
}

bool ScriptRemote::canGoPrevious() const {
  return script_.shuffleOn() || script_._currentIndex > 0;
}

bool ScriptRemote::shuffle() const {
  return script_.shuffleOn();
}

void ScriptRemote::setShuffle(bool on) {
  if (on != script_.shuffleOn()) script_.ChangeShuffle();
}

void ScriptRemote::play() {
  stopped_ = false;
  if (!script_._started || script_._currentIndex < 0) {
    if (script_._pause) script_.Pause();  // a pause pressed before any song stays otherwise
    script_.Next();                       // from no song, the first
    return;
  }
  if (status() != RemoteStatus::Playing) script_.Pause();
}

void ScriptRemote::pause() {
  if (status() == RemoteStatus::Playing) script_.Pause();
}

void ScriptRemote::stop() {
  pause();
  seekTo(0.0);
  stopped_ = true;
}

void ScriptRemote::next() {
  stopped_ = false;
  script_.Next();
}

void ScriptRemote::previous() {
  stopped_ = false;
  script_.Previous();
}

void ScriptRemote::seekTo(double seconds) {
  if (!script_.audioPlayer) return;
  stopped_ = false;
  script_.audioPlayer->setTime(static_cast<float>(seconds));
  // The progress slider follows the source only while it plays; paused, it is told here.
  if (script_.ProgressSlider && !script_.ProgressSelect)
    script_.ProgressSlider->setValueWithoutNotify(static_cast<float>(seconds));
  // A paused player resumes where it was paused; after a seek that is the new place.
  if (script_._pause) script_._beforePauseValue = static_cast<float>(seconds);
}

void ScriptRemote::setVolume(double volume) {
  // Through the slider when there is one, so what the window shows is what is heard.
  if (hooks_.volumeSlider)
    hooks_.volumeSlider->setValue(static_cast<float>(volume));
  else
    script_.VolumeChange(static_cast<float>(volume));
}

void ScriptRemote::setLoop(RemoteLoop loop) {
  if (loop != this->loop()) script_.ChangeMode();
}

bool ScriptRemote::open(const std::vector<std::string>& paths) {
  return hooks_.open && hooks_.open(paths);
}

void ScriptRemote::raise() {
  if (hooks_.raise) hooks_.raise();
}

void ScriptRemote::quit() {
  if (hooks_.quit) hooks_.quit();
}

}  // namespace orbitone
