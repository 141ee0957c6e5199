#include "screen/ScreenControls.h"

#include "analysis/AudioPeer.h"
#include "analysis/AudioPeerTan.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ReverbFilter.h"
#include "platform/control/ControlRegistry.h"
#include "platform/control/ControlValue.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "player/Script.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"
#include "recording/VideoPanelController.h"
#include "screen/PlayerControlJson.h"
#include "screen/Screen.h"
#include "spatial/EnableOrD.h"
#include "spatial/ManualHandler.h"
#include "spatial/ReverbController.h"
#include "spatial/Sorround.h"
#include "visuals/KochLine.h"

namespace orbitone {

template <>
struct ControlArg<SongRef> : ControlReferenceArg<SongRef> {
  static constexpr const char* type = "song";
};

namespace {

void registerScript(ControlRegistry& registry, Script& s) {
  ControlTarget& t = registry.addTarget("Script");
  t.addOperation("AddSong", [&s](std::string path) { s.AddSong(path); })
      .addOperation("PlaySong", [&s](SongRef song) { s.startRoutine(s.PlaySong(song)); })
      .addOperation("Next", [&s] { s.Next(); })
      .addOperation("Previous", [&s] { s.Previous(); })
      .addOperation("Pause", [&s] { s.Pause(); })
      .addOperation("ChangeMode", [&s] { s.ChangeMode(); })
      .addOperation("OnSelectProgress", [&s](bool held) { s.OnSelectProgress(held); })
      .addOperation("GetDuration", [&s] { return s.GetDuration(); })
      .addOperation("FloatToTime", [](float seconds) { return Script::FloatToTime(seconds); })
      .addOperation("ClearAllSongs", [&s] { s.ClearAllSongs(); })
      .addOperation("DeleteSong", [&s] { s.DeleteSong(); })
      .addOperation("SavePlaylist", [&s] { s.SavePlaylist(); })
      .addOperation("PlayListNameChange", [&s] { s.PlayListNameChange(); })
      .addOperation("OpenFolderExplorer", [&s] { s.OpenFolderExplorer(); })
      // Sound controls.
      .addOperation("VolumeChange", [&s](float v) { s.VolumeChange(v); })
      .addOperation("SpatialCase", [&s](float v) { s.SpatialCase(v); })
      .addOperation("SpreadCase", [&s](float v) { s.SpreadCase(v); })
      .addOperation("DirectivityCase", [&s](int minimal) { s.DirectivityCase(minimal); })
      .addOperation("PitchCase", [&s](bool increase) { s.PitchCase(increase); })
      // Recording.
      .addOperation("ChangeVideoRes", [&s](int value) { s.ChangeVideoRes(value); })
      .addOperation("StartVideoRecord", [&s] { s.StartVideoRecord(); })
      .addOperation("StopVideoRecord", [&s] { s.StopVideoRecord(); })
      .addOperation("CancelRecord", [&s] { s.CancelRecord(); })
      .addOperation("BackFromRecord", [&s] { s.BackFromRecord(); })
      .addOperation("StartAudioRecord", [&s] { s.StartAudioRecord(); })
      .addOperation("FinishRecording", [&s] { s.FinishRecording(); })
      .addOperation("OncancelClick", [&s] { s.OncancelClick(); });

  t.watchField("_currentIndex", s._currentIndex)
      .watchField("_repeatMode", s._repeatMode)
      .watchField("_pause", s._pause)
      .watchField("_beforePauseValue", s._beforePauseValue)
      .watchField("_started", s._started)
      .watchField("ProgressSelect", s.ProgressSelect)
      .watchField("nowDuration", s.nowDuration)
      .watchField("_currentPlayList", s._currentPlayList)
      .watchField("_playLists", s._playLists)
      .addField("_songsList", [&s] {
        Json names = Json::array();
        for (SceneObject* entry : s._songsList) names.push_back(entry->path());
        return names;
      });
  auto widget = [&t](const char* name, auto* const& field) { t.watchField(name, field); };
  widget("ProgressSlider", s.ProgressSlider);
  widget("DownloadProgress", s.DownloadProgress);
  widget("CurrentSongText", s.CurrentSongText);
  widget("currentTime", s.currentTime);
  widget("totalTime", s.totalTime);
  widget("pitchText", s.pitchText);
  widget("PlayButton", s.PlayButton);
  widget("loadObject", s.loadObject);
  widget("repeatOne", s.repeatOne);
  widget("repeatAll", s.repeatAll);
  widget("videoRecTime", s.videoRecTime);
  widget("audiorecTime", s.audiorecTime);
  t.watchField("videoWidith", s.videoWidith)
      .watchField("videoHeight", s.videoHeight)
      .watchField("FrameRate", s.FrameRate)
      .watchField("VideoBitRate", s.VideoBitRate)
      .watchField("AudioBitrate", s.AudioBitrate)
      .watchField("VideoPath", s.VideoPath)
      .watchField("AudioPath", s.AudioPath)
      .watchField("isrecording", s.isrecording)
      .watchField("finalPath", s.finalPath)
      .watchField("timeElaspsedRecord", s.timeElaspsedRecord)
      .watchField("SaveAndShareButtons", s.SaveAndShareButtons)
      .watchField("AudioShareSaveButtons", s.AudioShareSaveButtons);

  registry.addReferenceKind("song", [&s](int index) -> std::any {
    SongRef song = s._currentPlayList.GetSong(index);
    if (!song) throw ControlError("no song " + std::to_string(index));
    return song;
  });
}

void registerSource(ControlRegistry& registry, AudioSource& a) {
  ControlTarget& t = registry.addTarget("AudioSource:" + a.object().name());
  t.addField("clip", [&a]() -> Json { return a.clip() ? Json(a.clip()->name()) : Json(nullptr); })
      .addField("time", [&a] { return a.time(); })
      .addField("isPlaying", [&a] { return a.isPlaying(); })
      .addField("volume", [&a] { return a.volume(); })
      .addField("pitch", [&a] { return a.pitch(); })
      .addField("spatialBlend", [&a] { return a.spatialBlend(); })
      .addField("spread", [&a] { return a.spread(); })
      .addField("position", [&a] { return a.object().position(); });
}

void registerAnalysers(ControlRegistry& registry, ScreenParts& parts) {
  if (AudioPeer* p = parts.audioPeer) {
    registry.addTarget("AudioPeer")
        .watchField("_audioBand", p->_audioBand)
        .watchField("_audioBandBuffer", p->_audioBandBuffer)
        .watchField("_audioBand64", p->_audioBand64)
        .watchField("_audioBandBuffer64", p->_audioBandBuffer64)
        .watchField("_Amplitude", p->_Amplitude)
        .watchField("_AmplitudeBuffer", p->_AmplitudeBuffer);
  }
  if (AudioPeerTan* p = parts.audioPeerTan) {
    registry.addTarget("AudioPeerTan")
        .watchField("_audioBand", p->_audioBand)
        .watchField("_audioBandBuffer", p->_audioBandBuffer)
        .watchField("_Amplitude", p->_Amplitude)
        .watchField("_AmplitudeBuffer", p->_AmplitudeBuffer);
  }
  for (KochLine* line : parts.kochLines) {
    registry.addTarget(ControlRegistry::instanceName("KochLine", line->object().name()))
        .addField("points", [line] { return static_cast<int>(line->lerpPoints().size()); })
        .addField("active", [line] { return line->object().activeInTree(); });
  }
}

void registerSound(ControlRegistry& registry, ScreenParts& parts) {
  if (Sorround* o = parts.orbit) {
    registry.addTarget("Sorround")
        .addOperation("SpeedCase", [o](bool forward) { o->SpeedCase(forward); })
        .watchField("speed", o->speed)
        .watchField("radius", o->radius)
        .watchField("axis", o->axis)
        .watchField("upperLimit", o->upperLimit)
        .watchField("lowerLimit", o->lowerLimit)
        .watchField("delay", o->delay)
        .addField("enabled", [o] { return o->enabled(); });
  }
  if (EnableOrD* t = parts.toggle3d) {
    registry.addTarget("EnableOrD")
        .addOperation("Enable3d", [t] { t->Enable3d(); })
        .addOperation("Disable3d", [t] { t->Disable3d(); })
        .addField("is3dOn", [t] { return t->is3dOn(); });
  }
  if (ReverbController* r = parts.reverb) {
    ControlTarget& t = registry.addTarget("ReverbController");
    for (const auto& op : ReverbController::operations()) {
      auto call = op.call;
      t.addOperation(std::string(op.name), [r, call] { (r->*call)(); });
    }
    t.addField("preset", [r]() -> Json {
      return r->filter ? Json(reverbPresetName(r->filter->preset())) : Json(nullptr);
    });
  }
  if (ManualHandler* m = parts.manual) {
    registry.addTarget("ManualHandler")
        .addOperation("Tomanual", [m] { m->Tomanual(); })
        .addOperation("ToAuto", [m] { m->ToAuto(); });
  }
  if (MusicManager* q = parts.queue) {
    registry.addTarget("MusicManager")
        .addOperation("SpatialCase", [q](float v) { q->SpatialCase(v); })
        .addOperation("SpreadCase", [q](float v) { q->SpreadCase(v); })
        .addOperation("DirectivityCase", [q](int minimal) { q->DirectivityCase(minimal); })
        .addOperation("PitchCase", [q](bool increase) { q->PitchCase(increase); })
        .addOperation("ChangeVideoRes", [q](int value) { q->ChangeVideoRes(value); })
        .addOperation("startRecord", [q] { q->startRecord(); })
        .addOperation("StopRecord", [q] { q->StopRecord(); })
        .addOperation("CancelRecord", [q] { q->CancelRecord(); })
        .addOperation("OnRecordAudioButtonClick", [q] { q->OnRecordAudioButtonClick(); })
        .addOperation("StartRecord", [q] { q->StartRecord(); })
        .addOperation("FinishRecording", [q] { q->FinishRecording(); })
        .addOperation("OncancelClick", [q] { q->OncancelClick(); })
        .watchField("pitch", q->pitch)
        .watchField("volume", q->volume)
        .watchField("pause", q->pause)
        .watchField("musicIndex", q->musicIndex)
        .watchField("isrecording", q->isrecording)
        .watchField("VideoPath", q->VideoPath)
        .watchField("AudioPath", q->AudioPath);
  }
  if (VideoPanelController* p = parts.recordPanels) {
    registry.addTarget("VideoPanelController")
        .addOperation("ShowRecPanel", [p] { p->ShowRecPanel(); })
        .addOperation("HideRecPanel", [p] { p->HideRecPanel(); })
        .addOperation("TakeMeToRecVid", [p] { p->TakeMeToRecVid(); })
        .addOperation("TakeMeToRecAudio", [p] { p->TakeMeToRecAudio(); })
        .addOperation("CancleRecordWindows", [p] { p->CancleRecordWindows(); });
  }
}

void bindSoundAndRecordingControls(Runtime& rt, ControlRegistry& registry, ScreenParts& parts) {
  auto button = [&rt](const std::string& path) {
    SceneObject* o = rt.find(path);
    return o ? o->component<Button>() : nullptr;
  };
  registry.bindSliderValue(parts.volumeSlider, "Script", "VolumeChange");
  registry.bindSliderValue(parts.spatialSlider, "Script", "SpatialCase");
  registry.bindSliderValue(parts.spreadSlider, "Script", "SpreadCase");
  for (int row = 1; row <= 3; ++row)
    registry.bindButton(button("/Canvas/Sound/Directivity" + std::to_string(row)), "Script",
                        "DirectivityCase", Json::array({row}));
  registry.bindButton(button("/Canvas/Sound/PitchUp"), "Script", "PitchCase", Json::array({true}));
  registry.bindButton(button("/Canvas/Sound/PitchDown"), "Script", "PitchCase",
                      Json::array({false}));
  registry.bindButton(button("/Canvas/Sound/Faster"), "Sorround", "SpeedCase", Json::array({true}));
  registry.bindButton(button("/Canvas/Sound/Slower"), "Sorround", "SpeedCase",
                      Json::array({false}));
  registry.bindButton(button("/Canvas/Sound/Toggle3D"), "EnableOrD", "Enable3d");
  for (const auto& op : ReverbController::operations())
    registry.bindButton(button("/Canvas/Reverb/" + std::string(op.name)), "ReverbController",
                        std::string(op.name));

  const std::string video = "/Canvas/RecordWindows/Video/";
  registry.bindButton(button(video + "Start"), "Script", "StartVideoRecord");
  registry.bindButton(button(video + "Stop"), "Script", "StopVideoRecord");
  registry.bindButton(button(video + "Cancel"), "Script", "CancelRecord");
  registry.bindButton(button(video + "Back"), "Script", "BackFromRecord");
  for (int res = 1; res <= 4; ++res)
    registry.bindButton(button(video + "Res" + std::to_string(res)), "Script", "ChangeVideoRes",
                        Json::array({res}));
  const std::string audio = "/Canvas/RecordWindows/Audio/";
  registry.bindButton(button(audio + "Start"), "Script", "StartAudioRecord");
  registry.bindButton(button(audio + "Stop"), "Script", "FinishRecording");
  registry.bindButton(button(audio + "Cancel"), "Script", "OncancelClick");
}

void bindPlayerControls(Runtime& rt, ControlRegistry& registry, Script& s) {
  auto button = [&rt](const char* path) {
    SceneObject* o = rt.find(path);
    return o ? o->component<Button>() : nullptr;
  };
  registry.bindButton(button("/Canvas/Player/Play"), "Script", "Pause");
  registry.bindButton(button("/Canvas/Player/Next"), "Script", "Next");
  registry.bindButton(button("/Canvas/Player/Previous"), "Script", "Previous");
  registry.bindButton(button("/Canvas/Player/Repeat"), "Script", "ChangeMode");
  registry.bindButton(button("/Canvas/Playlist/Delete"), "Script", "DeleteSong");
  registry.bindButton(button("/Canvas/Playlist/Clear"), "Script", "ClearAllSongs");
  registry.bindButton(button("/Canvas/Playlist/Add"), "Script", "OpenFolderExplorer");
  // Holding the progress slider stops it following playback; letting go seeks.
  if (Slider* progress = s.ProgressSlider) {
    progress->addPressHandler(
        [&registry] { registry.call("Script", "OnSelectProgress", Json::array({true})); });
    progress->addReleaseHandler(
        [&registry] { registry.call("Script", "OnSelectProgress", Json::array({false})); });
  }
}

}  // namespace

void registerScreenControls(Runtime& runtime, ControlRegistry& registry, ScreenParts& parts) {
  if (parts.script) {
    registerScript(registry, *parts.script);
    bindPlayerControls(runtime, registry, *parts.script);
  }
  registerSound(registry, parts);
  bindSoundAndRecordingControls(runtime, registry, parts);
  if (parts.songSource) registerSource(registry, *parts.songSource);
  if (parts.queueAudio && parts.queueAudio->audioSource)
    registerSource(registry, *parts.queueAudio->audioSource);
  registerAnalysers(registry, parts);
  if (parts.mainCamera) {
    Camera* main = parts.mainCamera;
    registry.addTarget("Camera:MainCamera").addField("enabled", [main] { return main->enabled(); });
  }
}

}  // namespace orbitone
