// Reads the components' declarations with the readings of the screen's value types
// (PlayerControlJson.h, SurfaceControlJson.h) in view, so every declared field reads through them.
#include "screen/ScreenSurface.h"
#include "analysis/AudioPeer.h"
#include "analysis/AudioPeerTan.h"
#include "import/AddMusi.h"
#include "import/FilesOpener.h"
#include "import/PickMusicFilesNew.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ReverbFilter.h"
#include "platform/audio/SpatialAudioSettings.h"
#include "platform/control/ControlRegistry.h"
#include "platform/control/ControlValue.h"
#include "platform/control/DeclaredControls.h"
#include "platform/media/Recorder.h"
#include "platform/media/RecordingClock.h"
#include "platform/render/Camera.h"
#include "platform/render/Gradient.h"
#include "platform/render/LineStroke.h"
#include "platform/render/Material.h"
#include "platform/render/TrailStroke.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Button.h"
#include "platform/ui/DragHandle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TabStrip.h"
#include "player/Script.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"
#include "queue/UIManager.h"
#include "recording/VideoPanelController.h"
#include "screen/PlayerControlJson.h"
#include "screen/Screen.h"
#include "screen/ScreenShell.h"
#include "screen/ScreenVisualSets.h"
#include "screen/SurfaceControlJson.h"
#include "shell/Demo.h"
#include "shell/GameManager.h"
#include "shell/PanelAnimators.h"
#include "shell/SettingsMenu.h"
#include "shell/TabControlNew.h"
#include "shell/TabsIndicator.h"
#include "shell/TransformGetSiblingIndex.h"
#include "spatial/EnableOrD.h"
#include "spatial/ManualHandler.h"
#include "spatial/ReverbController.h"
#include "spatial/Sorround.h"
#include "visuals/CircleTangent.h"
#include "visuals/KochBoxPreset.h"
#include "visuals/KochGenerator.h"
#include "visuals/KochLine.h"
#include "visuals/KochTrail.h"
#include "visuals/PresetKochController.h"
#include "visuals/PresetSelect.h"
#include "visuals/RotateAndlook.h"
#include "visuals/RotateAround.h"
#include "visuals/RotateCam.h"
#include "visuals/SpectrumManager.h"
#include "visuals/SpheresOnAmplitude.h"
#include "visuals/TangentCircles.h"

namespace orbitone {

// {"clip": i} names the queue player's clip i.
template <>
struct ControlArg<ClipRef> : ControlReferenceArg<ClipRef> {
  // The same word as the reference kind declareQueue registers, so the argument type and the
  // resolver behind it have to be renamed together.
  static constexpr const char* type = "clip";
};

namespace {

// Declares the queue player's components and the way a clip is named by number. The operations
// keep plain pointers to the queue, its audio manager and its screen, so those objects have to
// outlive the use of the registry.
void declareQueue(ControlRegistry& registry, ScreenParts& parts) {
  MusicManager* q = parts.queue;
  declareTarget(registry, "MusicManager", q);
  // The resolver below reads the queue's list without testing q again, so it is registered only
  // when there is a queue.
  if (q) {
    // The list is read when a reference is resolved, not here, so an index means the clip's place
    // at that moment; once the queue changes, the same number can name another clip.
    registry.addReferenceKind("clip", [q](int index) -> std::any {
      // The range is tested before the slot is read, and the negative test keeps the cast to
      // size_t from wrapping. With three clips, 0 to 2 pass and -1 or 3 throws; an empty slot
      // inside the range gives the same error.
      if (index < 0 || index >= static_cast<int>(q->musics.size()) ||
          !q->musics[static_cast<std::size_t>(index)])
        throw ControlError("no clip " + std::to_string(index) + " in the queue");
      // std::any keeps the exact type of the list's element and any_cast accepts no other, so a
      // change to what musics holds has to be matched where the reference is read.
      return q->musics[static_cast<std::size_t>(index)];
    });
  }
  // Does not depend on the queue itself: the operations are listed by hand on the audio manager,
  // each passing its argument straight on.
  if (_AudioManager* a = parts.queueAudio) {
    ControlTarget& t = registry.addTarget("_AudioManager");
    t.watchField("audioSource", a->audioSource);
    t.addOperation("Play", [a](ClipRef clip) { a->Play(std::move(clip)); });
    t.addOperation("Pause", [a](bool pause) { a->Pause(pause); });
    t.addOperation("Stop", [a] { a->Stop(); });
    // The reading forms answer as fields; the setting forms return the value given.
    t.addOperation("Loop", [a](bool loop) { return a->Loop(loop); });
    t.addOperation("Volume", [a](float volume) { return a->Volume(volume); });
    t.addOperation("Pitch", [a](float pitch) { return a->Pitch(pitch); });
    // Called without an argument, each method reads instead of setting. The getter runs inside the
    // lambda, so a read gives the present value, not one copied at registration.
    t.addField("loop", [a] { return a->Loop(); })
        .addField("volume", [a] { return a->Volume(); })
        .addField("pitch", [a] { return a->Pitch(); });
  }
  // The extra operation is added only when the declaration yields a target.
  if (ControlTarget* t = declareTarget(registry, "UIManager", parts.queueScreen)) {
    // By the clip's place in the queue.
    t->addOperation("AddMusic", [u = parts.queueScreen, q](int index) {
      // q was captured as it stood and may be null, so it is tested before its list is touched.
      // With two clips, 0 and 1 go through and 2 throws.
      if (!q || index < 0 || index >= static_cast<int>(q->musics.size()))
        throw ControlError("no clip " + std::to_string(index) + " in the queue");
      u->AddMusic(q->musics[static_cast<std::size_t>(index)]);
    });
  }
  declareTarget(registry, "showVOLUME", parts.queueVolumeInfo);
}

// Components the screen holds in lists are declared as instances under a shared name; those it
// holds singly are declared as targets of their own.
void declareVisuals(ControlRegistry& registry, ScreenParts& parts) {
  for (KochLine* line : parts.kochLines) declareInstance(registry, "KochLine", line);
  VisualSetParts& v = parts.visualSets;
  for (KochTrail* trail : v.kochTrails) declareInstance(registry, "KochTrail", trail);
  for (TangentCircles* circles : v.tangentCircles)
    declareInstance(registry, "TangentCircles", circles);
  declareTarget(registry, "PresetSelect", v.circlePresets);
  declareTarget(registry, "SpheresOnAmplitude", v.spheres);
  declareTarget(registry, "PresetKochController", v.kochPresets);
  declareTarget(registry, "RotateAround", v.rig);
  // The tumble is reached through the box presets, so it is read only after they have yielded a
  // target; otherwise RotateCam is left undeclared.
  if (declareTarget(registry, "KochBoxPreset", v.boxPresets))
    declareTarget(registry, "RotateCam", v.boxPresets->_tumble);
  declareTarget(registry, "RotateAndlook", v.cameraOrbit);
  declareTarget(registry, "SpectrumManager", v.manager);
}

// The const reference protects only the pointers in ShellParts; the components they point to stay
// changeable, as controls need.
void declareShell(ControlRegistry& registry, ScreenParts& parts) {
  const ShellParts& sh = parts.shell;
  declareTarget(registry, "TabControlNew", sh.tabs);
  declareTarget(registry, "Demo", sh.demo);
  declareTarget(registry, "TabsIndicator", sh.indicator);
  declareTarget(registry, "GameManager", sh.game);
  declareTarget(registry, "TabStrip", sh.strip);
  // The items hang under the menu's object, so without a menu neither they nor the menu are
  // declared.
  if (SettingsMenu* m = sh.menu) {
    // The children are walked once, during registration, so an item added to the menu afterwards
    // is not declared by this loop.
    for (SceneObject* child : m->object().children())
      declareInstance(registry, "SettingsMenuItem", child->component<SettingsMenuItem>());
    declareTarget(registry, "SettingsMenu", m);
  }
  declareTarget(registry, "PlayListAnim", sh.playListAnim);
  declareTarget(registry, "SettingAnim", sh.settingAnim);
  declareTarget(registry, "CanvasAnim", sh.help);
  declareTarget(registry, "RevealButtonShow", sh.barExtras);
  declareTarget(registry, "RevealPlayList", sh.playlistsReveal);
  declareTarget(registry, "HideCanvas", sh.chromeToggle);
  declareTarget(registry, "NewBehaviourScript", sh.settingsPages);
  declareTarget(registry, "DefaultController", sh.spectrumAnimator);
  declareTarget(registry, "TransformGetSiblingIndex", sh.siblingIndex);
}

}  // namespace

// Reads the component pointers out of parts during the call, so the screen's builders have to fill
// them first.
void registerControlSurface(ControlRegistry& registry, ScreenParts& parts) {
  declareTarget(registry, "Script", parts.script);
  declareTarget(registry, "AudioPeer", parts.audioPeer);
  declareTarget(registry, "AudioPeerTan", parts.audioPeerTan);
  declareTarget(registry, "Sorround", parts.orbit);
  declareTarget(registry, "EnableOrD", parts.toggle3d);
  declareTarget(registry, "ReverbController", parts.reverb);
  declareTarget(registry, "ManualHandler", parts.manual);
  declareTarget(registry, "VideoPanelController", parts.recordPanels);
  declareQueue(registry, parts);
  declareVisuals(registry, parts);
  declareShell(registry, parts);
}

// Declares the file import components, kept apart from registerControlSurface so that each can be
// registered by its own call.
void registerImportSurface(ControlRegistry& registry, ScreenParts& parts) {
  declareTarget(registry, "PickMusicFilesNew", parts.pickMusic);
  declareTarget(registry, "AddMusi", parts.addMusi);
  // The importer exists once the controller has started; until then its fields read null.
  if (Script* s = parts.script) {
    // Built by hand around the controller, because there may be no importer to declare yet. Each
    // read follows _filesOpener afresh, so the fields begin to answer once it exists, with no
    // second registration.
    registry.addTarget("FilesOpener")
        .addField("_mainScript",
                  [s]() -> Json {
                    // The address taken is that of the importer's _mainScript member, so the
                    // importer has to be tested before this expression is formed.
                    return s->_filesOpener ? controlValue(&s->_filesOpener->_mainScript)
                                           : Json(nullptr);
                  })
        .addField("musicFileType", [s]() -> Json {
          // Both branches are made Json because the conditional operator needs one common type for
          // the file type and the null.
          return s->_filesOpener ? Json(s->_filesOpener->musicFileType) : Json(nullptr);
        });
  }
}

}  // namespace orbitone
