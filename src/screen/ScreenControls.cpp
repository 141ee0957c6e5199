/*
 * Makes the screen's components callable by name through the control registry and ties the
 * player's widgets to the same operations, so a click and a control request run the same code.
 * registerScreenControls registers the targets first, collecting the returned handles in one
 * BoundOperations, and bindWidgets then pairs widgets with those handles. The callbacks keep plain
 * references and pointers to the components, which therefore have to outlive their use by the
 * registry. requireBoundWidgets is a separate closing check, meant to run once the binding is
 * finished.
 */
#include "screen/ScreenControls.h"

#include "analysis/AudioPeer.h"
#include "analysis/AudioPeerTan.h"
#include "import/SongFileCheck.h"
#include "import/SongOrder.h"
#include "import/TagLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ReverbFilter.h"
#include "platform/audio/SpatialAudioSettings.h"
#include "platform/control/ControlError.h"
#include "platform/control/ControlRegistry.h"
#include "platform/control/ControlValue.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "player/Script.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"
#include "recording/VideoPanelController.h"
#include "screen/PlayerControlJson.h"
#include "screen/Screen.h"
#include "screen/ScreenSurface.h"
#include "spatial/EnableOrD.h"
#include "spatial/ManualHandler.h"
#include "spatial/ReverbController.h"
#include "spatial/Sorround.h"
#include "visuals/KochLine.h"

namespace orbitone {

// Lets an operation take a SongRef as its argument, as PlaySong does below. A specialization has
// to be declared before the first use that needs it, so it stays above the registration code.
template <>
struct ControlArg<SongRef> : ControlReferenceArg<SongRef> {
  // The same word is registered as a reference kind in registerScript, where an index is turned
  // into a song. Keep the two alike.
  static constexpr const char* type = "song";
};

namespace {

using Op = ControlOperationRef<>;

// The handles of the operations the screen's widgets bind to; the others are registered for the
// control interface alone.
struct BoundOperations {
  // Script: transport and playlist.
  Op pause, next, previous, changeMode, changeShuffle, deleteSong, clearAllSongs,
      openFolderExplorer;
  // The argument tells whether the slider is being held: true on grabbing it, false on letting go.
  ControlOperationRef<bool> onSelectProgress;
  // Script: sound controls.
  ControlOperationRef<float> volumeChange, spatialCase, spreadCase;
  // Takes a row number from 1 to 3, not an index from 0.
  ControlOperationRef<int> directivityCase;
  // True is bound to the pitch-up button, false to pitch-down.
  ControlOperationRef<bool> pitchCase;
  // Script: recording consoles.
  ControlOperationRef<int> changeVideoRes;
  Op startVideoRecord, stopVideoRecord, cancelRecord, backFromRecord;
  Op startAudioRecord, finishRecording, oncancelClick, backFromAudioConsole;
  // The orbit, the 3D toggle and the reverb presets (in ReverbController::operations() order).
  ControlOperationRef<bool> speedCase;
  Op enable3d;
  // Filled by registerSound and matched by position with ScreenWidgets::reverb, so the order of
  // pushes matters.
  std::vector<Op> reverbPresets;
};

// Registers the player's operations and stores in `ops` the handles that widgets need. AddSong,
// PlaySong and SortSongs have no handle there, as no widget is bound to them.
void registerScript(ControlRegistry& registry, Script& s, BoundOperations& ops) {
  ControlTarget& t = registry.addTarget("Script");
  t.addOperation("AddSong", [&s](const std::string& path) {
    std::string why;
    // An empty result means the path was refused, with the reason left in `why`. The reason goes
    // both to the log and to the caller as a ControlError, and the playlist is not touched.
    const std::string song = songPathFromCaller(path, &why);
    if (song.empty()) {
      logWarning(why);
      throw ControlError(why);
    }
    s.AddSong(song);
  });
  // PlaySong gives a routine to be run by the controller, so it goes through startRoutine instead
  // of being called like the plain methods. The song has already been looked up from its index by
  // the "song" kind below.
  t.addOperation("PlaySong", [&s](SongRef song) { s.startRoutine(s.PlaySong(song)); });
  ops.next = t.addOperation("Next", [&s] { s.Next(); });
  ops.previous = t.addOperation("Previous", [&s] { s.Previous(); });
  ops.pause = t.addOperation("Pause", [&s] { s.Pause(); });
  ops.changeMode = t.addOperation("ChangeMode", [&s] { s.ChangeMode(); });
  ops.changeShuffle = t.addOperation("ChangeShuffle", [&s] { s.ChangeShuffle(); });
  // "album", "-album" (the other way round), "name", "title", "artist" or "length"; the tags
  // not read yet are read first, so a script gets the same order the window would show.
  t.addOperation("SortSongs", [&s](const std::string& order) {
    // The empty check must come before order[0] is looked at. "-album" gives reversed = true and
    // the key "album"; "" and "-" both give an empty key, which matches no name and ends in the
    // error below.
    const bool reversed = !order.empty() && order[0] == '-';
    const std::string key = reversed ? order.substr(1) : order;
    const std::pair<const char*, SongSortKey> keys[] = {{"name", SongSortKey::FileName},
                                                        {"title", SongSortKey::Title},
                                                        {"artist", SongSortKey::Artist},
                                                        {"album", SongSortKey::Album},
                                                        {"length", SongSortKey::Length}};
    // The comparison is exact, so "Album" with a capital is refused like an unknown word.
    for (const auto& [name, sortKey] : keys)
      if (key == name) {
        // Asks for the tags of the whole list before waiting once, rather than waiting song by
        // song; what find returns is not needed here. Sorting before the wait ends could order
        // songs by tags that have not arrived. The caller is held up until the reading is done.
        TagLibrary& tags = TagLibrary::shared();
        for (const SongRef& song : s._currentPlayList._songs) tags.find(song->GetSavePath());
        tags.waitUntilIdle();
        sortSongList(s, sortKey, reversed, tags);
        return;
      }
    throw ControlError(
        "SortSongs takes name, title, artist, album or length (a leading - "
        "sorts the other way round), not \"" +
        order + "\"");
  });
  ops.onSelectProgress =
      t.addOperation("OnSelectProgress", [&s](bool held) { s.OnSelectProgress(held); });
  ops.clearAllSongs = t.addOperation("ClearAllSongs", [&s] { s.ClearAllSongs(); });
  ops.deleteSong = t.addOperation("DeleteSong", [&s] { s.DeleteSong(); });
  ops.openFolderExplorer = t.addOperation("OpenFolderExplorer", [&s] { s.OpenFolderExplorer(); });
  // Sound controls.
  ops.volumeChange = t.addOperation("VolumeChange", [&s](float v) { s.VolumeChange(v); });
  ops.spatialCase = t.addOperation("SpatialCase", [&s](float v) { s.SpatialCase(v); });
  ops.spreadCase = t.addOperation("SpreadCase", [&s](float v) { s.SpreadCase(v); });
  ops.directivityCase =
      t.addOperation("DirectivityCase", [&s](int minimal) { s.DirectivityCase(minimal); });
  ops.pitchCase = t.addOperation("PitchCase", [&s](bool increase) { s.PitchCase(increase); });
  // Recording.
  ops.changeVideoRes =
      t.addOperation("ChangeVideoRes", [&s](int value) { s.ChangeVideoRes(value); });
  ops.startVideoRecord = t.addOperation("StartVideoRecord", [&s] { s.StartVideoRecord(); });
  ops.stopVideoRecord = t.addOperation("StopVideoRecord", [&s] { s.StopVideoRecord(); });
  ops.cancelRecord = t.addOperation("CancelRecord", [&s] { s.CancelRecord(); });
  ops.backFromRecord = t.addOperation("BackFromRecord", [&s] { s.BackFromRecord(); });
  ops.startAudioRecord = t.addOperation("StartAudioRecord", [&s] { s.StartAudioRecord(); });
  ops.finishRecording = t.addOperation("FinishRecording", [&s] { s.FinishRecording(); });
  ops.oncancelClick = t.addOperation("OncancelClick", [&s] { s.OncancelClick(); });
  ops.backFromAudioConsole =
      t.addOperation("BackFromAudioConsole", [&s] { s.BackFromAudioConsole(); });

  // Turns an index from a request into a song of the playlist as it is at that moment, so the same
  // number can mean another song after a sort or a removal. An index without a song raises an
  // error here, before an operation such as PlaySong runs. The std::any must hold exactly a
  // SongRef, since its type has to match when it is taken out.
  registry.addReferenceKind("song", [&s](int index) -> std::any {
    SongRef song = s._currentPlayList.GetSong(index);
    if (!song) throw ControlError("no song " + std::to_string(index));
    return song;
  });
}

// Used for the main player's source and for the queue's. The object's name is part of the target's
// name, so the two sources need differently named objects to be told apart.
void registerSource(ControlRegistry& registry, AudioSource& a) {
  ControlTarget& t = registry.addTarget("AudioSource:" + a.object().name());
  // With no clip loaded the field reads as null, and the name is not asked for.
  t.addField("clip", [&a]() -> Json { return a.clip() ? Json(a.clip()->name()) : Json(nullptr); })
      .addField("time", [&a] { return a.time(); })
      .addField("isPlaying", [&a] { return a.isPlaying(); })
      .addField("volume", [&a] { return a.volume(); })
      .addField("pitch", [&a] { return a.pitch(); })
      .addField("spatialBlend", [&a] { return a.spatialBlend(); })
      .addField("spread", [&a] { return a.spread(); })
      .addField("position", [&a] { return a.object().position(); });
  // The directivity values get a target of their own, and only when the source's object carries
  // the settings component.
  if (auto* d = a.object().component<SpatialAudioSettings>()) {
    registry.addTarget(ControlRegistry::instanceName("SpatialAudioSettings", a.object().name()))
        .addField("sourceDirectivityAlpha", [d] { return d->sourceDirectivityAlpha(); })
        .addField("sourceDirectivitySharpness", [d] { return d->sourceDirectivitySharpness(); })
        .addField("listenerDirectivityAlpha", [d] { return d->listenerDirectivityAlpha(); })
        .addField("listenerDirectivitySharpness",
                  [d] { return d->listenerDirectivitySharpness(); });
  }
}

// Registers the sound, queue and recording components that are present. A null part adds no target
// and leaves its handles empty, so the absence shows up when a widget is bound to one.
void registerSound(ControlRegistry& registry, ScreenParts& parts, BoundOperations& ops) {
  if (Sorround* o = parts.orbit) {
    ControlTarget& t = registry.addTarget("Sorround");
    ops.speedCase = t.addOperation("SpeedCase", [o](bool forward) { o->SpeedCase(forward); });
    // watchField is given the member itself, addField a getter. Whether the orbit is enabled can
    // only be asked through a call, hence the different form for the last one.
    t.watchField("speed", o->speed)
        .watchField("radius", o->radius)
        .watchField("axis", o->axis)
        .watchField("upperLimit", o->upperLimit)
        .watchField("lowerLimit", o->lowerLimit)
        .watchField("delay", o->delay)
        .addField("enabled", [o] { return o->enabled(); });
  }
  if (EnableOrD* e = parts.toggle3d) {
    ControlTarget& t = registry.addTarget("EnableOrD");
    // The 3D button uses this handle; Disable3d below is registered without keeping one.
    ops.enable3d = t.addOperation("Enable3d", [e] { e->Enable3d(); });
    t.addOperation("Disable3d", [e] { e->Disable3d(); });
    t.addField("is3dOn", [e] { return e->is3dOn(); });
  }
  if (ReverbController* r = parts.reverb) {
    ControlTarget& t = registry.addTarget("ReverbController");
    for (const auto& op : ReverbController::operations()) {
      // The table holds pointers to member functions. The pointer is copied so that the callback
      // does not refer to the loop's variable, and `(r->*call)()` later runs it on this
      // controller.
      auto call = op.call;
      ops.reverbPresets.push_back(
          t.addOperation(std::string(op.name), [r, call] { (r->*call)(); }));
    }
    // The filter is looked up at each read, so the field gives null while there is none and the
    // preset's name once there is one.
    t.addField("preset", [r]() -> Json {
      return r->filter ? Json(reverbPresetName(r->filter->preset())) : Json(nullptr);
    });
  }
  if (ManualHandler* m = parts.manual) {
    ControlTarget& t = registry.addTarget("ManualHandler");
    t.addOperation("Tomanual", [m] { m->Tomanual(); });
    t.addOperation("ToAuto", [m] { m->ToAuto(); });
  }
  if (MusicManager* q = parts.queue) {
    ControlTarget& t = registry.addTarget("MusicManager");
    t.addOperation("SpatialCase", [q](float v) { q->SpatialCase(v); });
    t.addOperation("SpreadCase", [q](float v) { q->SpreadCase(v); });
    t.addOperation("DirectivityCase", [q](int minimal) { q->DirectivityCase(minimal); });
    t.addOperation("PitchCase", [q](bool increase) { q->PitchCase(increase); });
    t.addOperation("ChangeVideoRes", [q](int value) { q->ChangeVideoRes(value); });
    // startRecord and the StartRecord further down differ only in the case of the first letter and
    // call different methods. The queue's video start button is bound to startRecord.
    t.addOperation("startRecord", [q] { q->startRecord(); });
    t.addOperation("StopRecord", [q] { q->StopRecord(); });
    t.addOperation("CancelRecord", [q] { q->CancelRecord(); });
    t.addOperation("OnRecordAudioButtonClick", [q] { q->OnRecordAudioButtonClick(); });
    t.addOperation("StartRecord", [q] { q->StartRecord(); });
    t.addOperation("FinishRecording", [q] { q->FinishRecording(); });
    t.addOperation("OncancelClick", [q] { q->OncancelClick(); });
    t.watchField("pitch", q->pitch)
        .watchField("volume", q->volume)
        .watchField("pause", q->pause)
        .watchField("musicIndex", q->musicIndex)
        .addField("isrecording", [q] { return q->isrecording(); })
        .watchField("VideoPath", q->VideoPath)
        .watchField("AudioPath", q->AudioPath);
  }
  // None of these handles are kept, because bindWidgets ties no widget to the panel controller.
  if (VideoPanelController* p = parts.recordPanels) {
    ControlTarget& t = registry.addTarget("VideoPanelController");
    t.addOperation("ShowRecPanel", [p] { p->ShowRecPanel(); });
    t.addOperation("HideRecPanel", [p] { p->HideRecPanel(); });
    t.addOperation("TakeMeToRecVid", [p] { p->TakeMeToRecVid(); });
    t.addOperation("TakeMeToRecAudio", [p] { p->TakeMeToRecAudio(); });
    t.addOperation("CancleRecordWindows", [p] { p->CancleRecordWindows(); });
  }
}

// Every button and slider of the screen, bound to the handle its operation's registration
// returned. A missing component leaves its handle empty, and binding it fails the assembly.
void bindWidgets(ControlRegistry& registry, const ScreenWidgets& w, const BoundOperations& ops) {
  // The play button calls Pause; there is no separate play operation among the handles. The single
  // widgets are dereferenced without a test, so the builders must have filled them all in before
  // this runs.
  registry.bind(*w.play, ops.pause);
  registry.bind(*w.next, ops.next);
  registry.bind(*w.previous, ops.previous);
  registry.bind(*w.repeat, ops.changeMode);
  registry.bind(*w.shuffle, ops.changeShuffle);
  registry.bind(*w.deleteSong, ops.deleteSong);
  registry.bind(*w.clear, ops.clearAllSongs);
  registry.bind(*w.add, ops.openFolderExplorer);
  // Holding the progress slider stops it following playback; letting go seeks.
  registry.bindHold(*w.progress, ops.onSelectProgress);

  // The sliders hand their own value to a float operation. The buttons further down that need an
  // argument get a fixed one here instead.
  registry.bind(*w.volume, ops.volumeChange);
  registry.bind(*w.spatial, ops.spatialCase);
  registry.bind(*w.spread, ops.spreadCase);
  // Rows count from 1, so index 0 sends 1 and index 2 sends 3.
  for (std::size_t i = 0; i < w.directivity.size(); ++i)
    registry.bind(*w.directivity[i], ops.directivityCase, static_cast<int>(i + 1));
  registry.bind(*w.pitchUp, ops.pitchCase, true);
  registry.bind(*w.pitchDown, ops.pitchCase, false);
  // One operation serves both buttons: true for faster, false for slower.
  registry.bind(*w.faster, ops.speedCase, true);
  registry.bind(*w.slower, ops.speedCase, false);
  registry.bind(*w.toggle3d, ops.enable3d);
  // The buttons and the handles come from different places, so their counts can differ. A button
  // beyond the last handle gets an empty one, which fails the assembly, instead of a read past the
  // end. Without a reverb controller that holds for every reverb button.
  for (std::size_t i = 0; i < w.reverb.size(); ++i)
    registry.bind(*w.reverb[i], i < ops.reverbPresets.size() ? ops.reverbPresets[i] : Op{});

  registry.bind(*w.video.start, ops.startVideoRecord);
  registry.bind(*w.video.stop, ops.stopVideoRecord);
  registry.bind(*w.video.cancel, ops.cancelRecord);
  registry.bind(*w.video.back, ops.backFromRecord);
  // The number sent is the row of the resolution table, 1 to 4, not a height in pixels.
  for (std::size_t i = 0; i < w.resolution.size(); ++i)
    registry.bind(*w.resolution[i], ops.changeVideoRes, static_cast<int>(i + 1));
  registry.bind(*w.audio.start, ops.startAudioRecord);
  registry.bind(*w.audio.stop, ops.finishRecording);
  registry.bind(*w.audio.cancel, ops.oncancelClick);
  registry.bind(*w.audio.back, ops.backFromAudioConsole);

  // The share and save buttons are bound with the queue player's screen (ScreenQueue.cpp).
}

// Walks up the parents from the object itself, so a holder counts as being within itself. A null
// holder matches nothing, because the loop ends before it compares a null.
bool isWithin(const SceneObject& object, const SceneObject* holder) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (o == holder) return true;
  return false;
}

}  // namespace

// Buttons are checked before sliders, and the first one without a handler stops the check. Run it
// after registerQueueControls as well as registerScreenControls, or widgets bound later would be
// reported as missing. With null `templates` nothing is skipped.
void requireBoundWidgets(const ControlRegistry& registry, const SceneObject& canvas,
                         const SceneObject* templates) {
  auto require = [&](const Component& widget) {
    if (isWithin(widget.object(), templates) || registry.isBound(widget)) return;
    throw ControlError(std::string(widget.typeName()) + " " + widget.object().path() +
                       " has no handler");
  };
  for (const Button* b : canvas.componentsInTree<Button>()) require(*b);
  for (const Slider* s : canvas.componentsInTree<Slider>())
    if (s->interactable()) require(*s);  // a progress bar only shows
}

// The order matters: the two register calls fill `ops`, and bindWidgets reads it. Binding first
// would meet empty handles. `ops` may go out of scope afterwards, as it is needed only during the
// set-up.
void registerScreenControls(ControlRegistry& registry, ScreenParts& parts) {
  BoundOperations ops;
  if (parts.script) registerScript(registry, *parts.script, ops);
  registerSound(registry, parts, ops);
  bindWidgets(registry, parts.widgets, ops);
  if (parts.songSource) registerSource(registry, *parts.songSource);
  // Both steps are tested because the queue's audio manager can be there without a source.
  if (parts.queueAudio && parts.queueAudio->audioSource)
    registerSource(registry, *parts.queueAudio->audioSource);
  registerControlSurface(registry, parts);
  if (parts.mainCamera) {
    // The callback copies the camera's pointer, so it does not depend on `parts` staying in place.
    Camera* main = parts.mainCamera;
    registry.addTarget("Camera:MainCamera").addField("enabled", [main] { return main->enabled(); });
  }
}

}  // namespace orbitone
