#include "player/Script.h"

#include <filesystem>
#include <ios>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLoader.h"
#include "platform/audio/SpatialAudioSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "player/SongTrouble.h"
#include "player/TimeText.h"

namespace orbitone {

namespace {

Component* findByTypeName(SceneObject& object, const char* typeName) {
  for (const auto& component : object.components())
    if (std::string(component->typeName()) == typeName) return component.get();
  for (SceneObject* child : object.children())
    if (Component* found = findByTypeName(*child, typeName)) return found;
  return nullptr;
}

}  // namespace

Script::Script() : finalPath(DataFolders::persistent() + " 3d song.mp3") {}

void Script::onSetUp() {
  if (audioPlayer) Rsource = audioPlayer->object().component<SpatialAudioSettings>();
  try {
    fs::createFolder(DataFolders::join(DataFolders::persistent(), "PlayLists"));
  } catch (const std::filesystem::filesystem_error&) {
  } catch (const std::ios_base::failure&) {
  }
  if (links.makeFilesOpener) _filesOpener = links.makeFilesOpener(*this);

  // An unreadable playlist folder is logged rather than allowed to take the frame loop down;
  // an unreadable playlist file is passed over and the others still load.
  try {
    _playLists = Playlist::LoadPlaylists();
  } catch (const std::exception& e) {
    logWarning("Playlists could not be read: ", e.what());
  }
  CreatePlayListsButtons();
  _currentPlayList = Playlist("");
  for (const auto& playlist : _playLists) LoadPlayList(playlist);
}

void Script::CreatePlayListsButtons() {
  // Stored playlists are not offered as buttons: the one read last is the one shown.
  for ([[maybe_unused]] const auto& playlist : _playLists) {
  }
}

void Script::LoadPlayList(const Playlist& playlist) {
  // Read whole before the list is touched: a file that cannot be read leaves the list as the
  // playlists before it made it.
  std::vector<std::string> paths;
  try {
    paths = playlist.ReadPaths();
  } catch (const std::exception& e) {
    logWarning("Playlist ", playlist.FilePath(), " passed over: ", e.what());
    return;
  }
  ClearSongList();
  _currentPlayList = Playlist(playlist.GetName());
  _currentIndex = -1;
  for (const auto& path : paths) AddSong(path);
}

void Script::ClearSongList() {
  CancelLoadOf(nullptr);
  _currentPlayList = Playlist("");
  runtime().destroy(_songsList);
  _songsList.clear();
  _currentIndex = -1;
  dropStaleFollowingSong();
}

void Script::ClearAllSongs() {
  ClearSongList();
  SaveAfterEdit();
}

void Script::SaveAfterEdit() {
  try {
    SavePlaylist();
  } catch (const std::exception& e) {
    logWarning("The playlist could not be saved: ", e.what());
  }
}

void Script::AddSong(const std::string& path) {
  // A playlist file holds one path a line; a path with a line break in it would come back as
  // two bogus songs.
  if (path.find_first_of("\r\n") != std::string::npos) {
    std::string shown = path;
    for (char& c : shown)
      if (c == '\n' || c == '\r') c = ' ';
    logWarning("Cannot add \"", shown,
               "\": its path holds a line break, which a playlist cannot store");
    return;
  }
  auto song = std::make_shared<Song>(path);
  if (!_currentPlayList.AddSong(song)) {
    logWarning(song->GetName(), "Already in playlsit");
    return;
  }
  if (!songButton || !currentSongs) {
    // Without a template the list still stays parallel to the playlist.
    _songsList.push_back(nullptr);
    return;
  }
  SceneObject* entry = runtime().clone(*songButton, currentSongs);
  if (auto* label = entry->componentInTree<Label>()) label->setText(song->GetName());
  if (auto* button = entry->component<Button>())
    button->addClickHandler([this, song, alive = std::weak_ptr<const bool>(_alive)] {
      if (!alive.expired()) startRoutine(PlaySong(song));
    });
  _songsList.push_back(entry);
}

Routine Script::PlaySong(SongRef song) {
  if (!song) co_return;
  _currentIndex = _currentPlayList.Find(song);
  for (const auto& handler : _songChosenHandlers) handler(_currentIndex);

  // The song asked for last is the one that plays: a load still running for an earlier pick
  // is cancelled, so a burst of picks decodes one file rather than all of them.
  if (_pendingLoad) _pendingLoad->cancel();
  // Decoded ahead as the song before it ended: it starts now, with no load.
  if (ClipRef ready = takeFollowingClip(song); ready && audioPlayer) {
    if (loadObject) loadObject->setActive(false);
    audioPlayer->setClip(ready);
    showPlayingSong(song, ready);
    if (!_pause) audioPlayer->play();
    tellSongStarted(song);
    co_return;
  }
  // Still decoding as the song that follows: that load goes on rather than a second one.
  std::shared_ptr<ClipLoadRequest> request = takeFollowingLoad(song);
  if (!request) request = ClipLoader::load(song->GetPath(), song->GetType());
  _pendingLoad = request;
  _pendingSong = song;
  dropStaleFollowingSong();
  // However this routine ends (also when it is destroyed while waiting), its load stops and,
  // if it was still the latest, the loading indicator goes.
  LoadEnd end{this, request};

  if (!request->error().empty()) {
    logWarning(request->error());
    _songTrouble[song->GetSavePath()] = plainSongTrouble(song->GetSavePath());
    ++_troubleRevision;
    co_return;
  }

  while (!request->done()) {
    if (loadObject) loadObject->setActive(true);
    if (DownloadProgress) DownloadProgress->setValue(request->progress());
    co_await nextFrame();
    if (request->cancelled()) co_return;
  }
  if (request->cancelled()) co_return;

  // A file that opened but could not be decoded ends with an error and no clip.
  if (!request->error().empty()) {
    logWarning(request->error());
    _songTrouble[song->GetSavePath()] = plainSongTrouble(song->GetSavePath());
    ++_troubleRevision;
    co_return;
  }
  if (!request->warning().empty()) logWarning(request->warning());
  ClipRef clip = request->clip();
  if (request->httpError() || request->progress() != 1.0f || !clip || !audioPlayer) co_return;

  if (loadObject) loadObject->setActive(false);
  audioPlayer->setClip(clip);
  showPlayingSong(song, clip);
  if (!_pause) audioPlayer->play();
  tellSongStarted(song);
}

void Script::showPlayingSong(const SongRef& song, const ClipRef& clip) {
  _playingSong = song;
  _shuffle.played(song);
  if (std::string& trouble = _songTrouble[song->GetSavePath()]; !trouble.empty()) {
    trouble.clear();
    ++_troubleRevision;
  }
  clip->setName(song->GetName());
  if (CurrentSongText) CurrentSongText->setText(clip->name());
  auto length = static_cast<float>(clip->lengthSeconds());
  if (totalTime) totalTime->setText(FloatToTime(length));
  if (ProgressSlider) ProgressSlider->setMaxValue(length);
  _beforePauseValue = -1.0f;
  if (ProgressSlider) ProgressSlider->setValue(0.0f);
  _started = true;
  // A long song starts while it is still counted: its length is the container's until then.
  _lengthPending = !clip->lengthKnown();
}

void Script::showSettledLength() {
  const ClipRef& clip = audioPlayer->clip();
  if (!_lengthPending || !clip || !clip->lengthKnown()) return;
  _lengthPending = false;
  const auto length = static_cast<float>(clip->lengthSeconds());
  if (totalTime) totalTime->setText(FloatToTime(length));
  if (ProgressSlider) ProgressSlider->setMaxValue(length);
}

const std::string* Script::songTrouble(const Song& song) const {
  const auto it = _songTrouble.find(song.GetSavePath());
  return it == _songTrouble.end() || it->second.empty() ? nullptr : &it->second;
}

void Script::noteSongTrouble(const std::string& savePath, const std::string& reason) {
  if (_songTrouble.emplace(savePath, reason).second) ++_troubleRevision;
}

Script::LoadEnd::~LoadEnd() {
  request->cancel();
  if (script->_pendingLoad != request) return;
  script->_pendingLoad.reset();
  script->_pendingSong.reset();
  if (script->loadObject) script->loadObject->setActive(false);
}

void Script::CancelLoadOf(const SongRef& song) {
  if (!_pendingLoad || (song && _pendingSong != song)) return;
  _pendingLoad->cancel();
  _pendingLoad.reset();
  _pendingSong.reset();
  if (loadObject) loadObject->setActive(false);
}

void Script::onFrame() {
  if (!audioPlayer) return;
  dropStaleFollowingSong();
  handOverToFollowingSong();
  showSettledLength();
  float position = audioPlayer->time();
  if (currentTime) currentTime->setText(FloatToTime(position));
  nowDuration = position;
  if (PlayButton) PlayButton->setSprite(audioPlayer->isPlaying() ? PauseSprite : PlaySprite);
  if (const ClipRef& clip = audioPlayer->clip(); clip && CurrentSongText)
    CurrentSongText->setText(clip->name());
  if (pitchText) pitchText->setText(FormatGeneralNumber(audioPlayer->pitch()));

  if (_currentIndex < 0 || !_started) return;
  if (audioPlayer->isPlaying()) TimePlayed();
  if (_pause) return;
  // The source goes on into the queued song by itself.
  if (audioPlayer->hasQueuedClip()) return;
  if (!SongHasEnded()) {
    _endHandled = false;
    prepareFollowingSong();
    return;
  }
  if (_endHandled) return;
  _endHandled = true;
  tellSongEnded();
  if (_repeatMode) {
    audioPlayer->stop();
    audioPlayer->setTime(0.0f);
    audioPlayer->play();
    tellSongStarted(_playingSong);
  } else if (const SongRef drawn = _shuffleOn ? joiningSong() : nullptr) {
    // The song the shuffle drew for this end, decoded ahead but unable to join the stream.
    startRoutine(PlaySong(drawn));
  } else {
    Next();
  }
}

bool Script::SongHasEnded() const {
  if (!ProgressSlider) return false;
  return audioPlayer->time() >= ProgressSlider->maxValue();
}

void Script::TimePlayed() {
  if (!ProgressSlider) return;
  float duration = GetDuration();
  if (ProgressSlider->maxValue() != duration) ProgressSlider->setMaxValue(duration);
  if (!ProgressSelect) ProgressSlider->setValue(audioPlayer->time());
}

float Script::GetDuration() const {
  if (!audioPlayer || !audioPlayer->clip()) return 0.0f;
  return static_cast<float>(audioPlayer->clip()->lengthSeconds());
}

float Script::GetCurrentProgress() const {
  return audioPlayer ? audioPlayer->time() : 0.0f;
}

void Script::PlayAt(int index) {
  int total = _currentPlayList.TotalSongs();
  if (total == 0) return;
  startRoutine(PlaySong(_currentPlayList.GetSong(index % total)));
}

void Script::playSongs(const std::vector<std::string>& paths) {
  ClearAllSongs();
  for (const std::string& path : paths) AddSong(path);
  PlayAt(0);
}

void Script::setRecordingFormat(const RecordingFormat& format) {
  videoWidith = format.width;
  videoHeight = format.height;
  FrameRate = format.frameRate;
  VideoBitRate = format.videoBitRate;
}

Script::RecordingFormat Script::recordingFormat() const {
  return {videoWidith, videoHeight, FrameRate, VideoBitRate};
}

void Script::onSongChosen(std::function<void(int index)> handler) {
  _songChosenHandlers.push_back(std::move(handler));
}

void Script::onSongStarted(std::function<void(const SongRef& song)> handler) {
  _songStartedHandlers.push_back(std::move(handler));
}

void Script::onSongEnded(std::function<void(const SongRef& song)> handler) {
  _songEndedHandlers.push_back(std::move(handler));
}

void Script::tellSongStarted(const SongRef& song) {
  for (const auto& handler : _songStartedHandlers) handler(song);
}

void Script::tellSongEnded() {
  if (!_playingSong) return;
  for (const auto& handler : _songEndedHandlers) handler(_playingSong);
}

void Script::Next() {
  if (_shuffleOn) {
    if (SongRef song = _shuffle.next(_currentPlayList._songs, _playingSong))
      startRoutine(PlaySong(song));
    return;
  }
  PlayAt(_currentIndex + 1);
}

void Script::Previous() {
  if (_shuffleOn) {
    if (SongRef song = _shuffle.previous(_currentPlayList._songs)) startRoutine(PlaySong(song));
    return;
  }
  if (_currentIndex > 0) PlayAt(_currentIndex - 1);
}

void Script::ChangeMode() {
  _repeatMode = !_repeatMode;
  if (repeatOne) repeatOne->setActive(_repeatMode);
  if (repeatAll) repeatAll->setActive(!_repeatMode);
  dropStaleFollowingSong();
}

void Script::Pause() {
  if (!audioPlayer) return;
  if (!_pause) {
    _pause = true;
    if (PlayButton) PlayButton->setSprite(PlaySprite);
    _beforePauseValue = audioPlayer->time();
    audioPlayer->pause();
  } else {
    _pause = false;
    if (PlayButton) PlayButton->setSprite(PauseSprite);
    audioPlayer->play();
    if (_beforePauseValue > 0.0f) audioPlayer->setTime(_beforePauseValue);
  }
}

void Script::OnSelectProgress(bool held) {
  ProgressSelect = held;
  if (!held && audioPlayer && ProgressSlider) audioPlayer->setTime(ProgressSlider->value());
}

void Script::OpenFolderExplorer() {
  if (filePicker && links.pickFile) links.pickFile(*filePicker);
}

Component* Script::m_Title() {
  if (!mTitle) mTitle = findByTypeName(object(), "ScrollingTitle");
  return mTitle;
}

std::string Script::FloatToTime(float seconds) {
  return FormatTimeText(seconds);
}

void Script::DeleteSong() {
  if (_currentIndex < 0) return;
  CancelLoadOf(_currentPlayList.GetSong(_currentIndex));
  auto index = static_cast<std::size_t>(_currentIndex);
  if (index < _songsList.size()) {
    runtime().destroy(_songsList[index]);
    _songsList.erase(_songsList.begin() + _currentIndex);
  }
  _currentPlayList.RemoveSongAt(_currentIndex);
  _currentIndex = -1;
  dropStaleFollowingSong();
  SaveAfterEdit();
}

void Script::SavePlaylist() {
  _currentPlayList._name = "Music_playlist";
  _currentPlayList.Save();
}

void Script::PlayListNameChange() {
  _currentPlayList._name = object().name();
}

}  // namespace orbitone
