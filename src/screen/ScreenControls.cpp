#include "screen/ScreenControls.h"

#include "analysis/AudioPeer.h"
#include "analysis/AudioPeerTan.h"
#include "platform/audio/AudioSource.h"
#include "platform/control/ControlRegistry.h"
#include "platform/control/ControlValue.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "player/Script.h"
#include "screen/PlayerControlJson.h"
#include "screen/Screen.h"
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
      .addOperation("OpenFolderExplorer", [&s] { s.OpenFolderExplorer(); });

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
      .watchField("isrecording", s.isrecording);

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
        .addField("active", [line] { return line->object().activeInHierarchy(); });
  }
}

void bindPlayerControls(Runtime& rt, ControlRegistry& registry, Script& s) {
  auto button = [&rt](const char* path) {
    SceneObject* o = rt.find(path);
    return o ? o->getComponent<Button>() : nullptr;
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
  if (parts.songSource) registerSource(registry, *parts.songSource);
  registerAnalysers(registry, parts);
  if (parts.mainCamera) {
    Camera* main = parts.mainCamera;
    registry.addTarget("Camera:MainCamera").addField("enabled", [main] { return main->enabled(); });
  }
}

}  // namespace orbitone
