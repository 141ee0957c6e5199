#include "screen/Screen.h"
#include "screen/ScreenWidgets.h"

#include "analysis/AudioPeer.h"
#include "analysis/AudioPeerTan.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "player/Script.h"
#include "screen/ScreenControls.h"
#include "screen/ScreenImport.h"
#include "screen/ScreenQueue.h"
#include "screen/ScreenRecording.h"
#include "screen/ScreenShell.h"
#include "screen/ScreenSound.h"
#include "screen/ScreenSurface.h"

namespace orbitone {

namespace {

// Layers: the visualizer camera draws the visuals; the main camera draws the stage.
constexpr int kVisualsLayer = 1;
constexpr int kStageLayer = 2;

// The player's widgets under /Canvas/Player and /Canvas/Playlist, wired into the controller's
// fields; the buttons and sliders also go to `widgets` for their bindings.
void buildPlayerWidgets(Runtime& rt, SceneObject* canvas, Script& s, const ScreenConfig& config,
                        ScreenWidgets& widgets) {
  SceneObject* playlistPanel = rt.createObject("Playlist", canvas);
  s.currentSongs = rt.createObject("Songs", playlistPanel);
  // The template itself is active, so its copies are too (a copy keeps the template's own
  // active flag); the hidden holder keeps the template out of sight and out of reach.
  SceneObject* templates = rt.createObject("Templates", playlistPanel);
  templates->setActive(false);
  SceneObject* entry = rt.createObject("SongButton", templates);
  entry->add<Button>();
  rt.createObject("Text", entry)->add<Label>("Song");
  s.songButton = entry;
  s.currentPlayListName = addLabel(rt, playlistPanel, "PlaylistName");
  s.ListClip = rt.createObject("ListClip", playlistPanel);

  SceneObject* player = rt.createObject("Player", canvas);
  s.ProgressSlider = widgets.progress = addSlider(rt, player, "Progress", 0.0f, 1.0f, 0.0f);
  s.DownloadProgress = addProgressBar(rt, player, "Download");
  s.loadObject = rt.createObject("Loading", player);
  s.loadObject->setActive(false);
  s.loadText = addLabel(rt, s.loadObject, "LoadText", "Loading");
  s.CurrentSongText = addLabel(rt, player, "SongName");
  s.currentTime = addLabel(rt, player, "CurrentTime", "0:00");
  s.totalTime = addLabel(rt, player, "TotalTime", "0:00");
  s.pitchText = addLabel(rt, player, "Pitch", "1");
  s.repeatButtonText = addLabel(rt, player, "RepeatText");
  s.pauseButtonText = addLabel(rt, player, "PauseText");
  s.PlaySprite = Sprite{config.playSprite};
  s.PauseSprite = Sprite{config.pauseSprite};
  widgets.play = addPlainButton(rt, player, "Play");
  s.PlayButton = widgets.play->object().add<Image>(s.PlaySprite);
  widgets.next = addButton(rt, player, "Next", "Next");
  widgets.previous = addButton(rt, player, "Previous", "Previous");
  widgets.repeat = addButton(rt, player, "Repeat", "Repeat");
  widgets.shuffle = addButton(rt, player, "Shuffle", "Shuffle");
  widgets.deleteSong = addButton(rt, playlistPanel, "Delete", "Delete");
  widgets.clear = addButton(rt, playlistPanel, "Clear", "Clear");
  widgets.add = addButton(rt, playlistPanel, "Add", "Add music");
  s.repeatOne = rt.createObject("RepeatOne", player);
  s.repeatAll = rt.createObject("RepeatAll", player);
  // The screen starts in repeat-all, so that indicator shows.
  s.repeatOne->setActive(false);
  s.repeatAll->setActive(true);

  SceneObject* recording = rt.createObject("Recording", canvas);
  s.videoRecTime = addLabel(rt, recording, "VideoTime", "0:00");
  s.audiorecTime = addLabel(rt, recording, "AudioTime", "0:00");
}

Camera* addCamera(Runtime& rt, const char* name, const CameraLook& look, std::uint32_t mask,
                  float depth) {
  SceneObject* o = rt.createObject(name);
  o->setPosition(look.position);
  o->lookAt(glm::vec3(0.0f));
  auto* camera = o->add<Camera>();
  camera->setFieldOfView(look.fieldOfView);
  camera->setClearColor(look.clear);
  camera->setLayerMask(mask);
  camera->setDepth(depth);
  return camera;
}

}  // namespace

ScreenParts buildScreen(Runtime& rt, ControlRegistry& registry, const ScreenConfig& config) {
  ScreenParts parts;

  // The stage: the listener at the centre, the song's source on an object that circles it.
  buildSoundStage(rt, config, parts);

  // The analysers read the song's source.
  SceneObject* analysis = rt.createObject("Analysis");
  parts.audioPeer = rt.createObject("AudioPeer", analysis)->add<AudioPeer>();
  parts.audioPeer->_audioSource = parts.songSource;
  parts.audioPeerTan = rt.createObject("AudioPeerTan", analysis)->add<AudioPeerTan>();
  parts.audioPeerTan->_audioSource = parts.songSource;

  parts.visuals = rt.createObject("Visuals");

  // The main camera frames the visual sets (what recordings capture); the Koch box camera is
  // a second view that the visual sets of later stages turn on.
  parts.mainCamera = addCamera(rt, "MainCamera", config.mainCamera,
                               (1u << kVisualsLayer) | (1u << kStageLayer), 0.0f);
  parts.kochBoxCamera =
      addCamera(rt, "KotchBoxCamera", config.kochBoxCamera, 1u << kVisualsLayer, 1.0f);
  parts.kochBoxCamera->setEnabled(false);
  // Portrait pictures widen the view rather than cut the figures at the sides.
  parts.mainCamera->setMinHorizontalFieldOfView(config.mainCamera.minHorizontalFieldOfView);

  // The controller and its widgets.
  parts.canvas = rt.createObject("Canvas");
  SceneObject* controller = rt.createObject("Script", parts.canvas);
  parts.script = controller->add<Script>();
  parts.script->audioPlayer = parts.songSource;
  parts.script->audioListener = parts.listener;
  buildPlayerWidgets(rt, parts.canvas, *parts.script, config, parts.widgets);
  buildSoundWidgets(rt, parts.canvas, config, parts);
  buildRecordingWidgets(rt, parts.canvas, parts);
  buildQueueScreen(rt, parts.canvas, parts.script->songButton->parent(), parts);
  buildVisualSets(rt, registry, config, parts.visuals, parts.canvas, kVisualsLayer, parts);
  buildShell(rt, parts.canvas, parts);

  registerScreenControls(registry, parts);
  registerQueueControls(registry, parts);
  registerShellControls(registry, parts);
  buildImport(rt, registry, parts);
  registerImportSurface(registry, parts);
  requireBoundWidgets(registry, *parts.canvas, parts.script->songButton->parent());
  return parts;
}

}  // namespace orbitone
