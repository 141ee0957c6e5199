#pragma once
// The clip queue player: steps through clips already decoded in memory, through its own source.
// The same component carries the queue source's sound controls and the queue player's screen
// and sound recording; those operations live with the folders that build them. Fields are in
// the order the screen configuration knows them.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/media/RecordingFlow.h"

namespace orbitone {

class _AudioManager;
class AudioListener;
class AudioSource;
class Button;
class Image;
class Label;
class SceneObject;
class SpatialAudioSettings;
// Pieces of folders that build on this one; they are handed in when the screen is assembled.
class UIManager;
class PickMusicFilesNew;
class Script;
class RecordingClock;
class ListenerFeed;
class CameraFeed;
class Recorder;
class RecordingSession;
class DesktopSharing;

class MusicManager : public Component {
 public:
  // Declared with the component for the screen configuration's sake; nothing fills it.
  struct Status {
    std::int32_t musicIndex = 0;
    float duration = 0.0f;
    bool pause = false;
    float interval = 0.0f;
    float pressInterval = 0.0f;
    float volumePressed = 0.0f;
    float durationPressed = 0.0f;
    std::vector<std::string> musicPaths;
  };

  // --- playback
  void PlayQueued(const ClipRef& clip);
  void PlayIndex(int index);
  void PlayNext();
  void SkipPrevious();
  void PlayPrevious();
  void Pause();
  void PauseMusic();
  void ResumeMusic();
  void AddVolume(float volumeAdded);
  void Mute();
  // The repeat control changes nothing: `loop` keeps its configured value.
  void ChangeRepeat() {}
  // The steps given a size take whole units (volume points, seconds); the argument-free ones
  // use the configured, possibly fractional, steps.
  void VolumeUp(int volumeAdded) { volumeUpBy(static_cast<float>(volumeAdded)); }
  void VolumeUp() { volumeUpBy(volumePressed); }
  void VolumeDown(int volumeSubtracted) { volumeDownBy(static_cast<float>(volumeSubtracted)); }
  void VolumeDown() { volumeDownBy(volumePressed); }
  void DurationUp(int durationAdded) { positionUpBy(static_cast<float>(durationAdded)); }
  void DurationUp() { positionUpBy(durationPressed); }
  void DurationDown(int durationSubtracted) {
    positionDownBy(static_cast<float>(durationSubtracted));
  }
  void DurationDown() { positionDownBy(durationPressed); }

  // --- filling the queue
  // Appends a decoded clip (and the file it came from) to the end of the queue, builds its
  // list item and keeps the queue. The first clip of an empty queue is cued, paused, as at
  // start-up. The same clip object twice is refused (one list item per clip).
  bool AddClip(ClipRef clip, const std::string& path);
  // Decodes the file in the background and then adds it as AddClip does. Files are added in
  // the order they were asked for, whatever order their decodes finish in.
  void QueueFile(const std::string& path);
  // Files still waiting to be decoded into the queue.
  std::size_t pendingFiles() const { return _pendingFiles.size(); }
  // Called after the queue's clips or their order changed from outside (a list item's
  // removal), so the kept queue follows.
  void QueueChanged() { _queueDirty = true; }
  // Where the queue is kept between runs; empty keeps nothing. Read once at set-up.
  std::string queueStorePath;

  // --- sound controls of the queue source
  // Note the pairing: SpatialCase sets the spread and SpreadCase the spatial blend.
  void SpatialCase(float newSpatial);
  void SpreadCase(float newSpread);
  void DirectivityCase(int minimal);
  void PitchCase(bool increase);

  // --- recording: the queue player's screen and sound recordings (src/recording)
  void ChangeVideoRes(int value);
  void startRecord();
  void StopRecord();
  void CancelRecord();
  void backtoRecordConsole() {}
  void OnRecordAudioButtonClick();
  void StartRecord();
  void FinishRecording();
  void OncancelClick();
  void showP(bool) {}
  void BackFromAudioConsole() {}
  // --- end of recording

  // --- share and save of the finished recordings (src/recording)
  void OnShareButtonClick();
  void OnSaveToCameraRollButtonClick();
  void OnAudioShareButtonClick();
  void OnAudioSaveToCameraRollButtonClick();
  void SaveAudioFile();
  // The desktop's share sheet and file exporter; the screen hands it in.
  DesktopSharing* sharing = nullptr;
  // --- end of share and save

  const char* typeName() const override { return "MusicManager"; }

  // --- fields known to the screen configuration
  _AudioManager* audioManager = nullptr;
  UIManager* uiManager = nullptr;
  PickMusicFilesNew* addMusic = nullptr;
  std::vector<ClipRef> musics;
  std::vector<std::string> musicPathList;
  std::int32_t musicIndex = 0;
  bool pause = true;
  float volume = 0.0f;  // 0..100
  bool loop = true;
  float pitch = 0.0f;
  float interval = 2.0f;
  float pressInterval = 0.2f;
  float volumePressed = 1.0f;
  float durationPressed = 0.5f;

 private:
  float muteVolume = 0.0f;
  static inline std::string saveFolder;
  bool firstPressed = true;

 public:
  SpatialAudioSettings* Rsource = nullptr;
  Label* pitchText = nullptr;
  Image* RepeatImage = nullptr;
  Script* script = nullptr;
  std::shared_ptr<RecordingClock> videoClock() const { return _videoFlow.clock(); }
  std::shared_ptr<ListenerFeed> audioInput() const { return _videoFlow.soundFeed(); }
  AudioListener* audioListener = nullptr;
  std::shared_ptr<CameraFeed> gameCamera() const { return _videoFlow.pictureFeed(); }
  std::shared_ptr<Recorder> camrecorder() const { return _videoFlow.recorder(); }
  std::int32_t videoWidith = 640;
  std::int32_t videoHeight = 480;
  std::int32_t AudioSampleRate = 44100;
  std::int32_t AudiochannelCount = 2;
  std::int32_t FrameRate = 30;
  std::int32_t VideoBitRate = 1000000;
  std::int32_t AudioBitrate = 128000;
  std::string VideoPath;
  SceneObject* recording_Progress_Indicator = nullptr;
  bool isrecording() const { return _videoFlow.recording(); }
  std::vector<Button*> SaveAndShareButtons;
  std::string AudioPath;
  std::shared_ptr<ListenerFeed> AudioRecorder() const { return _soundFlow.soundFeed(); }
  std::shared_ptr<RecordingClock> audioClock() const { return _soundFlow.clock(); }
  std::shared_ptr<Recorder> Audiorecorder() const { return _soundFlow.recorder(); }
  std::vector<Button*> AudioShareSaveButtons;
  SceneObject* AudioProgressIndicator = nullptr;
  std::int32_t AudioFrequency = 0;
  SceneObject* VideoNotification = nullptr;
  SceneObject* audioNotification = nullptr;

 protected:
  void onSetUp() override;
  void onFrame() override;
  void onRemove() override;

 private:
  Routine LoadQueuedFiles();
  void KeepQueue();
  void volumeUpBy(float n);
  void volumeDownBy(float n);
  // On the queue source, in seconds.
  void positionUpBy(float n);
  void positionDownBy(float n);

  std::deque<std::string> _pendingFiles;
  bool _loadingFiles = false;
  bool _queueDirty = false;
  // The index the kept queue had, cued once the kept files are back in the queue.
  int _restoredIndex = -1;
  std::int32_t _keptIndex = -1;

  // --- recording: state of the running recordings and the steps that wait for them
  AudioSource* queueSource() const;
  // The video and the sound recordings: the one running (the public fields above read its
  // parts), and stopped ones whose file is still being written.
  RecordingFlow _videoFlow;
  RecordingFlow _soundFlow;
  // --- end of recording

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("audioManager", audioManager)
        .watchField("uiManager", uiManager)
        .watchField("addMusic", addMusic)
        .watchField("pressInterval", pressInterval)
        .watchField("volumePressed", volumePressed)
        .watchField("durationPressed", durationPressed)
        .watchField("muteVolume", muteVolume);
    s.addField("saveFolder", [] { return saveFolder; });
    s.watchField("firstPressed", firstPressed)
        .watchField("Rsource", Rsource)
        .watchField("pitchText", pitchText)
        .watchField("RepeatImage", RepeatImage)
        .watchField("script", script)
        .watchField("audioListener", audioListener)
        .watchField("videoWidith", videoWidith)
        .watchField("videoHeight", videoHeight)
        .watchField("AudioSampleRate", AudioSampleRate)
        .watchField("AudiochannelCount", AudiochannelCount)
        .watchField("FrameRate", FrameRate)
        .watchField("VideoBitRate", VideoBitRate)
        .watchField("AudioBitrate", AudioBitrate)
        .watchField("recording_Progress_Indicator", recording_Progress_Indicator)
        .watchField("SaveAndShareButtons", SaveAndShareButtons)
        .watchField("AudioShareSaveButtons", AudioShareSaveButtons)
        .watchField("AudioProgressIndicator", AudioProgressIndicator)
        .watchField("AudioFrequency", AudioFrequency)
        .watchField("VideoNotification", VideoNotification)
        .watchField("audioNotification", audioNotification);
    // The running recordings' parts.
    _videoFlow.declareParts(s, "camrecorder", "videoClock", "audioInput", "gameCamera");
    _soundFlow.declareParts(s, "Audiorecorder", "audioClock", "AudioRecorder", nullptr);
    s.addOperation("PauseMusic", [this] { PauseMusic(); });
    s.addOperation("ResumeMusic", [this] { ResumeMusic(); });
    s.addOperation("PlayPrevious", [this] { PlayPrevious(); });
    s.addOperation("PlayIndex", [this](int index) { PlayIndex(index); });
    s.addOperation("PlayQueued", [this](int index) {
      if (index >= 0 && index < static_cast<int>(musics.size()))
        PlayQueued(musics[static_cast<std::size_t>(index)]);
    });
    s.addOperation("QueueFile", [this](std::string path) { QueueFile(path); });
    s.addOperation("AddVolume", [this](float v) { AddVolume(v); });
    s.addOperation("ChangeRepeat", [this] { ChangeRepeat(); });
    s.addOperation("VolumeUp", [this](int n) { VolumeUp(n); });
    s.addOperation("VolumeDown", [this](int n) { VolumeDown(n); });
    s.addOperation("DurationUp", [this] { DurationUp(); });
    s.addOperation("DurationDown", [this] { DurationDown(); });
    s.addOperation("DurationUp", [this](int n) { DurationUp(n); });
    s.addOperation("DurationDown", [this](int n) { DurationDown(n); });
    s.watchField("loop", loop).watchField("interval", interval);
    s.addField("musics", [this] {
      std::vector<std::string> names;
      for (const ClipRef& clip : musics) names.push_back(clip ? clip->name() : "");
      return names;
    });
    s.addField("musicPathList", [this] { return musicPathList; });
    s.addField("pendingFiles", [this] { return static_cast<int>(pendingFiles()); });
  }
};

}  // namespace orbitone
