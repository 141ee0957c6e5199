#pragma once
// The main playback controller: the song list, loading and playing songs through the screen's
// positional source, transport, the progress slider and time texts, and playlist editing.
// Fields are listed in the order the screen configuration knows them; the recording and
// sound-control fields are carried here for the components that drive them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/RecordingFlow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "player/Playlist.h"
#include "player/ScriptLinks.h"
#include "player/ShuffleRound.h"
#include "player/Song.h"

namespace orbitone {

class AudioSource;
class AudioListener;
class ClipLoadRequest;
class SpatialAudioSettings;
// Pieces of folders that build on this one; they are handed in when the screen is assembled.
class FilesOpener;
class PickMusicFilesNew;
class TabControlNew;

class Script : public Component, public SongSink {
 public:
  Script();

  // --- operations bound to the screen's controls
  void AddSong(const std::string& path) override;
  Routine PlaySong(SongRef song);
  void Next();
  void Previous();
  void Pause();
  void ChangeMode();
  void OnSelectProgress(bool held);
  float GetDuration() const;
  float GetCurrentProgress() const;
  void OpenFolderExplorer();
  void OpenAnotherExplorer() {}
  // Clear and Delete save the playlist, so what they remove stays removed after a restart.
  void ClearAllSongs();
  void DeleteSong();
  void SavePlaylist();
  void PlayListNameChange();
  void AddPlayListButton(const Playlist&) {}
  // The scrolling-title widget on this object or its children, found once and then cached.
  Component* m_Title();

  static std::string FloatToTime(float seconds);

  // --- whole-list steps and song events, for offline runs (the render command) and tests
  // Replaces the list with `paths` (stored like a Clear followed by Adds) and plays the first.
  void playSongs(const std::vector<std::string>& paths);
  struct RecordingFormat {
    int width = 640;
    int height = 480;
    int frameRate = 24;
    int videoBitRate = 1000000;
  };
  // The size, frame rate and bit rate the next video recording uses.
  void setRecordingFormat(const RecordingFormat& format);
  RecordingFormat recordingFormat() const;
  // `handler` runs with the song's index in the list each time a song is chosen to play,
  // before it loads.
  void onSongChosen(std::function<void(int index)> handler);
  // `handler` runs each time a song starts to play (once loaded, when it follows without a gap,
  // when repeat-one starts it again) and each time one has played to its end.
  void onSongStarted(std::function<void(const SongRef& song)> handler);
  void onSongEnded(std::function<void(const SongRef& song)> handler);
  int currentSongIndex() const { return _currentIndex; }

  // --- order and shuffle of the list
  // Puts the songs in the order `order` gives (each index of the list once), keeps the current
  // song current, and saves the list in its new order. Nothing happens for a wrong `order`.
  void ReorderSongs(const std::vector<std::size_t>& order);
  // Shuffle on: Next and the end of a song go to a song not heard yet in this round, at
  // random, and Previous goes back through the songs heard. Off: the list's order.
  void ChangeShuffle();
  bool shuffleOn() const { return _shuffleOn; }
  ShuffleRound& shuffleRound() { return _shuffle; }

  // --- what really plays, and songs that cannot
  // The song whose clip is on the source: the list's now-playing mark follows it, not the
  // pick, which may have failed. Null before the first good load.
  const SongRef& playingSong() const { return _playingSong; }
  // Why `song` cannot play, in plain words ("The file is gone"), or null when nothing is known
  // against it. Set by a failed load, or by the check made when songs are added.
  const std::string* songTrouble(const Song& song) const;
  // Changes whenever a song's trouble is noted or cleared, so a view can keep what it worked
  // out from them.
  std::uint64_t troubleRevision() const { return _troubleRevision; }
  // From the check made when songs are added: ignored for a song that has played since.
  void noteSongTrouble(const std::string& savePath, const std::string& reason);

  // --- sound controls: the sound sliders and buttons on audioPlayer and Rsource (src/spatial)
  void VolumeChange(float vol);
  void SpatialCase(float newSpatial);
  void SpreadCase(float newSpread);
  void DirectivityCase(int minimal);
  void PitchCase(bool increase);
  // --- end of sound controls

  // --- recording: video and sound recordings of what the listener hears (src/recording)
  void ChangeVideoRes(int value);
  void StartVideoRecord();
  void StopVideoRecord();
  void CancelRecord();
  void BackFromRecord();
  void backtoRecordConsole() {}
  void StartAudioRecord();
  void FinishRecording();
  void OncancelClick();
  void showP(bool) {}
  void BackFromAudioConsole() {}
  // The video and the sound recordings: the one running, and stopped ones whose file is still
  // being written. Whether one records is theirs to say.
  const RecordingFlow& videoFlow() const { return _videoFlow; }
  const RecordingFlow& soundFlow() const { return _soundFlow; }
  // --- end of recording

  // --- the clip queue player takes songs from this list
  // Hands the song's file to the queue player, which decodes it and adds it at the end; without
  // `links.addToQueue` nothing happens.
  void AddToQueue(const SongRef& song);

  // --- share and save of the finished recordings (src/recording)
  void OnShareButtonClick();
  void OnSaveToCameraRollButtonClick();
  void OnAudioShareButtonClick();
  void OnAudioSaveToCameraRollButtonClick();
  void SaveAudioFile();
  // --- end of share and save

  const char* typeName() const override { return "Script"; }

  // --- fields known to the screen configuration
  SceneObject* currentSongs = nullptr;
  AudioSource* audioPlayer = nullptr;
  SceneObject* songButton = nullptr;
  std::vector<SceneObject*> _songsList;
  Playlist _currentPlayList{""};
  std::int32_t _currentIndex = -1;
  std::vector<Playlist> _playLists;
  std::vector<SceneObject*> _playListsButton;
  Slider* ProgressSlider = nullptr;
  Label* currentPlayListName = nullptr;
  std::shared_ptr<FilesOpener> _filesOpener;
  PickMusicFilesNew* filePicker = nullptr;
  Label* repeatButtonText = nullptr;
  bool _repeatMode = false;
  Label* pauseButtonText = nullptr;
  bool _pause = false;
  float _beforePauseValue = -1.0f;
  bool _started = false;
  SpatialAudioSettings* Rsource = nullptr;
  Label* pitchText = nullptr;
  Label* CurrentSongText = nullptr;
  Label* currentTime = nullptr;
  Label* totalTime = nullptr;
  float nowDuration = 0.0f;
  Sprite PlaySprite;
  Sprite PauseSprite;
  Image* PlayButton = nullptr;
  SceneObject* ListClip = nullptr;
  Label* loadText = nullptr;
  Slider* DownloadProgress = nullptr;
  SceneObject* repeatOne = nullptr;
  SceneObject* repeatAll = nullptr;
  bool ProgressSelect = false;
  SceneObject* loadObject = nullptr;
  Label* audiorecTime = nullptr;
  Label* videoRecTime = nullptr;
  Component* mTitle = nullptr;
  std::shared_ptr<RecordingClock> videoClock() const { return _videoFlow.clock(); }
  std::shared_ptr<ListenerFeed> audioInput() const { return _videoFlow.soundFeed(); }
  AudioListener* audioListener = nullptr;
  std::shared_ptr<CameraFeed> gameCamera() const { return _videoFlow.pictureFeed(); }
  std::shared_ptr<Recorder> camrecorder() const { return _videoFlow.recorder(); }
  std::int32_t videoWidith = 640;
  std::int32_t videoHeight = 480;
  std::int32_t FrameRate = 24;
  std::int32_t VideoBitRate = 1000000;
  std::int32_t AudioBitrate = 128000;
  std::string VideoPath;
  SceneObject* recording_Progress_Indicator = nullptr;
  bool isrecording = false;
  std::vector<Button*> SaveAndShareButtons;
  Button* videoStopButton = nullptr;
  Button* videocancelButton = nullptr;
  TabControlNew* tabnew = nullptr;
  std::int32_t timeElaspsedRecord = 0;
  SceneObject* backButtonVideo = nullptr;
  std::string AudioPath;
  std::string finalPath;
  std::shared_ptr<ListenerFeed> AudioRecorder() const { return _soundFlow.soundFeed(); }
  std::shared_ptr<CameraFeed> AudioCameraInput() const { return _soundFlow.pictureFeed(); }
  std::shared_ptr<RecordingClock> audioClock() const { return _soundFlow.clock(); }
  std::shared_ptr<Recorder> Audiorecorder() const { return _soundFlow.recorder(); }
  std::vector<Button*> AudioShareSaveButtons;
  SceneObject* AudioProgressIndicator = nullptr;
  std::int32_t AudioFrequency = 0;
  SceneObject* AudiobackButton = nullptr;
  Button* stopButton = nullptr;
  SceneObject* cancelAudioRecord = nullptr;
  SceneObject* VideoNotification = nullptr;
  SceneObject* audioNotification = nullptr;

  // What the screen connects this controller to: not state of its own.
  ScriptLinks links;

  // The song load started last (done or not), or null: offline runs wait on it rather than step
  // frames, which would record the decode's wall time as silence.
  const std::shared_ptr<ClipLoadRequest>& pendingLoad() const { return _pendingLoad; }
  // The load of the song that follows the current one, started before it ends (gapless), or
  // null: offline runs wait on it too, so that every join is the same, without a gap.
  const std::shared_ptr<ClipLoadRequest>& followingLoad() const { return _followingLoad; }

  // Expires when this controller goes: for components that hold it without owning it.
  std::weak_ptr<const bool> aliveFlag() const { return _alive; }

 protected:
  void onSetUp() override;
  void onFrame() override;

 private:
  void LoadPlayList(const Playlist& playlist);
  // Empties the list without saving (start-up, before a stored playlist is read).
  void ClearSongList();
  // Saves after Delete and Clear; a failure is logged, not passed to the control.
  void SaveAfterEdit();
  void CreatePlayListsButtons();
  void TimePlayed();
  void PlayAt(int index);
  bool SongHasEnded() const;

  // Stops the load in flight when it is for `song` (any load when `song` is null) and hides
  // the loading indicator.
  void CancelLoadOf(const SongRef& song);
  // Ends a PlaySong routine's load however the routine ends.
  struct LoadEnd {
    Script* script;
    std::shared_ptr<ClipLoadRequest> request;
    ~LoadEnd();
  };
  std::vector<std::function<void(int index)>> _songChosenHandlers;
  std::vector<std::function<void(const SongRef&)>> _songStartedHandlers;
  std::vector<std::function<void(const SongRef&)>> _songEndedHandlers;
  void tellSongStarted(const SongRef& song);
  void tellSongEnded();
  // The load started last and its song; a routine whose load is no longer this one has been
  // superseded and leaves the screen alone.
  std::shared_ptr<ClipLoadRequest> _pendingLoad;
  SongRef _pendingSong;

  SongRef _playingSong;
  // The playing clip's length is the container's estimate until its count ends.
  bool _lengthPending = false;
  void showSettledLength();
  bool _shuffleOn = false;
  ShuffleRound _shuffle;
  // By path: a reason, or "" for a song that has played well.
  std::unordered_map<std::string, std::string> _songTrouble;
  std::uint64_t _troubleRevision = 0;

  // Set once the end of the current clip has been acted on, so a song that has ended starts
  // only one follow-up while the next one loads.
  bool _endHandled = false;

  // --- gapless: the song that follows is decoded before the current one ends and joins it
  // in the same stream (src/player/ScriptGapless.cpp)
  static constexpr double kFollowingLoadSeconds = 10.0;
  // Near the end of a song: loads the song that follows and queues it on the source.
  void prepareFollowingSong();
  // The song that would join the current one now: the next in the list, or with shuffle on the
  // one drawn for this end (null before the draw). Null when nothing joins: repeat-one, no
  // current song, a pick still loading, the last song of the list.
  SongRef joiningSong() const;
  // Run after everything that changes the list, its order, the modes or the current song (and
  // once a frame, for fields set from outside): a song decoded or queued to follow that would
  // no longer follow is taken back, so the end of the song goes by the rules of that moment.
  void dropStaleFollowingSong();
  // The queued song has started: the end-of-clip step, without a load.
  void handOverToFollowingSong();
  // The clip decoded ahead for `song`, taken (PlaySong then needs no load); null if none.
  ClipRef takeFollowingClip(const SongRef& song);
  // The load still running for `song` as the song that follows, taken; null if none.
  std::shared_ptr<ClipLoadRequest> takeFollowingLoad(const SongRef& song);
  void forgetFollowingSong();
  // Shows `song` (whose `clip` is on the source) as the one playing: texts, slider, state.
  void showPlayingSong(const SongRef& song, const ClipRef& clip);
  SongRef _followingSong;
  std::shared_ptr<ClipLoadRequest> _followingLoad;
  ClipRef _followingClip;        // decoded; queued on the source when it could be
  bool _followingDrawn = false;  // drawn by the shuffle, not taken from the list's order
  // --- end of gapless
  // Song entries live in the list container and may outlast this controller; their press
  // actions check this before reaching it.
  std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);

  // --- recording: the steps that wait for a recording (src/recording)
  RecordingFlow _videoFlow;
  RecordingFlow _soundFlow;
  Routine CountRecordingSecond();
  Routine ShowRecordingTime(Label* label, std::weak_ptr<Recorder> recorder,
                            std::shared_ptr<RecordingClock> clock);
  // --- end of recording

 public:
  // What the control interface reaches besides the operations the screen binds to its widgets
  // (ScreenControls.cpp), read by the registry (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.addOperation("GetCurrentProgress", [this] { return GetCurrentProgress(); });
    s.addOperation("OpenAnotherExplorer", [this] { OpenAnotherExplorer(); });
    // The list's name stands for the playlist: there are no playlist buttons to add.
    s.addOperation("AddPlayListButton",
                   [this](std::string name) { AddPlayListButton(Playlist(std::move(name))); });
    s.addOperation("m_Title", [this] { return m_Title(); });
    s.addOperation("backtoRecordConsole", [this] { backtoRecordConsole(); });
    s.addOperation("showP", [this](bool shown) { showP(shown); });
    s.watchField("currentSongs", currentSongs)
        .watchField("audioPlayer", audioPlayer)
        .watchField("songButton", songButton)
        .watchField("_playListsButton", _playListsButton)
        .watchField("currentPlayListName", currentPlayListName)
        .watchField("_filesOpener", _filesOpener)
        .watchField("filePicker", filePicker)
        .watchField("repeatButtonText", repeatButtonText)
        .watchField("pauseButtonText", pauseButtonText)
        .watchField("Rsource", Rsource)
        .watchField("PlaySprite", PlaySprite)
        .watchField("PauseSprite", PauseSprite)
        .watchField("ListClip", ListClip)
        .watchField("mTitle", mTitle)
        .watchField("audioListener", audioListener)
        .watchField("recording_Progress_Indicator", recording_Progress_Indicator)
        .watchField("videoStopButton", videoStopButton)
        .watchField("videocancelButton", videocancelButton)
        .watchField("tabnew", tabnew)
        .watchField("backButtonVideo", backButtonVideo)
        .watchField("AudioProgressIndicator", AudioProgressIndicator)
        .watchField("AudioFrequency", AudioFrequency)
        .watchField("AudiobackButton", AudiobackButton)
        .watchField("stopButton", stopButton)
        .watchField("cancelAudioRecord", cancelAudioRecord)
        .watchField("VideoNotification", VideoNotification)
        .watchField("audioNotification", audioNotification);
    s.addOperation("GetDuration", [this] { return GetDuration(); });
    s.addOperation("FloatToTime", [](float seconds) { return FloatToTime(seconds); });
    s.addOperation("SavePlaylist", [this] { SavePlaylist(); });
    s.addOperation("PlayListNameChange", [this] { PlayListNameChange(); });
    s.watchField("_currentIndex", _currentIndex)
        .watchField("_repeatMode", _repeatMode)
        .watchField("_pause", _pause)
        .watchField("_beforePauseValue", _beforePauseValue)
        .watchField("_started", _started)
        .watchField("ProgressSelect", ProgressSelect)
        .watchField("nowDuration", nowDuration)
        .watchField("_currentPlayList", _currentPlayList)
        .watchField("_playLists", _playLists)
        .addField("_songsList", [this] {
          std::vector<std::string> names;
          for (SceneObject* entry : _songsList) names.push_back(entry->path());
          return names;
        });
    s.watchField("ProgressSlider", ProgressSlider);
    s.watchField("DownloadProgress", DownloadProgress);
    s.watchField("CurrentSongText", CurrentSongText);
    s.watchField("currentTime", currentTime);
    s.watchField("totalTime", totalTime);
    s.watchField("pitchText", pitchText);
    s.watchField("PlayButton", PlayButton);
    s.watchField("loadObject", loadObject);
    s.watchField("repeatOne", repeatOne);
    s.watchField("repeatAll", repeatAll);
    s.watchField("videoRecTime", videoRecTime);
    s.watchField("audiorecTime", audiorecTime);
    s.watchField("videoWidith", videoWidith)
        .watchField("videoHeight", videoHeight)
        .watchField("FrameRate", FrameRate)
        .watchField("VideoBitRate", VideoBitRate)
        .watchField("AudioBitrate", AudioBitrate)
        .watchField("VideoPath", VideoPath)
        .watchField("AudioPath", AudioPath)
        .watchField("isrecording", isrecording)
        .watchField("finalPath", finalPath)
        .watchField("timeElaspsedRecord", timeElaspsedRecord)
        .watchField("SaveAndShareButtons", SaveAndShareButtons)
        .watchField("AudioShareSaveButtons", AudioShareSaveButtons);
    // The running recordings' parts.
    _videoFlow.declareParts(s, "camrecorder", "videoClock", "audioInput", "gameCamera");
    _soundFlow.declareParts(s, "Audiorecorder", "audioClock", "AudioRecorder", "AudioCameraInput");
  }
};

}  // namespace orbitone
