/*
 * Makes the components of a built screen reachable by name through a control registry: each gets a
 * target, with operations that call its methods and fields that read its members.
 * registerControlSurface does this for the player, analysers, visuals, sound, queue and shell;
 * registerImportSurface does it for the parts that bring music in. Both start from the pointers in
 * ScreenParts, and a single part whose pointer is null gets no target. What is registered keeps
 * pointers and references into the components, so they must outlive the use of their targets.
 */
#include "screen/ControlSurface.h"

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
  // The same word as the reference kind that queue() registers; the resolver there turns the index
  // into a clip.
  static constexpr const char* type = "clip";
};

namespace {

// Turns a circle sent as JSON into a vector: [1, 2, 0, 5] gives x 1, y 2, z 0 and the radius 5 in
// w. A value of another type, another length or a non-number inside throws ControlError, so a
// half-filled circle is not returned.
glm::vec4 vec4Of(const Json& v) {
  // The type is tested as well as the size, because a JSON object with four members also has size
  // 4.
  if (!v.is_array() || v.size() != 4)
    throw ControlError("a circle must be an array of 4 numbers [x, y, z, radius]");
  glm::vec4 out;
  for (int i = 0; i < 4; ++i) {
    // Tested before the conversion, since get<float> on a string would throw the JSON library's
    // own error instead of this message. Whole numbers pass too: is_number covers integers and
    // floating-point values.
    if (!v[i].is_number())
      throw ControlError("a circle must be an array of 4 numbers [x, y, z, radius]");
    out[i] = v[i].get<float>();
  }
  return out;
}

}  // namespace

// Holds the registration functions as static members and has no state. Being one struct, it lets
// friend access that a component class grants to it cover each group at once; a function moved out
// to the namespace would lose that access. The field names are mostly the member names letter for
// letter, odd spelling included, so renaming a string here changes what a client has to send.
struct ControlSurface {
  // Takes a reference where the other groups take ScreenParts, so the caller tests parts.script
  // for null first. The lambdas hold s by reference, which stays valid for as long as the Script
  // itself lives.
  static void script(ControlRegistry& registry, Script& s) {
    ControlTarget& t = registry.addTarget("Script");
    t.addOperation("GetCurrentProgress", [&s] { return s.GetCurrentProgress(); });
    t.addOperation("OpenAnotherExplorer", [&s] { s.OpenAnotherExplorer(); });
    // The list's name stands for the playlist: there are no playlist buttons to add.
    t.addOperation("AddPlayListButton",
                   [&s](std::string name) { s.AddPlayListButton(Playlist(std::move(name))); });
    // The method m_Title is an operation, while the member mTitle is a field further down. They
    // are separate entries, so a client has to pick the right one of the two spellings.
    t.addOperation("m_Title", [&s]() -> Json { return controlValue(s.m_Title()); });
    t.addOperation("backtoRecordConsole", [&s] { s.backtoRecordConsole(); });
    t.addOperation("showP", [&s](bool shown) { s.showP(shown); });

    // Plain members go straight to watchField. The clocks, inputs, camera and recorders sit behind
    // accessor methods, so addField gets a lambda that asks the accessor afresh when it is called,
    // instead of holding on to what it returned at registration. AudioRecorder and Audiorecorder
    // are two different accessors that differ in the case of one letter; keep both spellings as
    // they are.
    t.watchField("currentSongs", s.currentSongs)
        .watchField("audioPlayer", s.audioPlayer)
        .watchField("songButton", s.songButton)
        .watchField("_playListsButton", s._playListsButton)
        .watchField("currentPlayListName", s.currentPlayListName)
        .watchField("_filesOpener", s._filesOpener)
        .watchField("filePicker", s.filePicker)
        .watchField("repeatButtonText", s.repeatButtonText)
        .watchField("pauseButtonText", s.pauseButtonText)
        .watchField("Rsource", s.Rsource)
        .watchField("PlaySprite", s.PlaySprite)
        .watchField("PauseSprite", s.PauseSprite)
        .watchField("ListClip", s.ListClip)
        .watchField("mTitle", s.mTitle)
        .addField("videoClock", [&s] { return s.videoClock(); })
        .addField("audioInput", [&s] { return s.audioInput(); })
        .watchField("audioListener", s.audioListener)
        .addField("gameCamera", [&s] { return s.gameCamera(); })
        .addField("camrecorder", [&s] { return s.camrecorder(); })
        .watchField("recording_Progress_Indicator", s.recording_Progress_Indicator)
        .watchField("videoStopButton", s.videoStopButton)
        .watchField("videocancelButton", s.videocancelButton)
        .watchField("tabnew", s.tabnew)
        .watchField("backButtonVideo", s.backButtonVideo)
        .addField("AudioRecorder", [&s] { return s.AudioRecorder(); })
        .addField("AudioCameraInput", [&s] { return s.AudioCameraInput(); })
        .addField("audioClock", [&s] { return s.audioClock(); })
        .addField("Audiorecorder", [&s] { return s.Audiorecorder(); })
        .watchField("AudioProgressIndicator", s.AudioProgressIndicator)
        .watchField("AudioFrequency", s.AudioFrequency)
        .watchField("AudiobackButton", s.AudiobackButton)
        .watchField("stopButton", s.stopButton)
        .watchField("cancelAudioRecord", s.cancelAudioRecord)
        .watchField("VideoNotification", s.VideoNotification)
        .watchField("audioNotification", s.audioNotification);
  }

  // The fields that both analysers have. As a template it needs no common base class: it compiles
  // for a Peer that has members of these names, so renaming one in AudioPeer or AudioPeerTan alone
  // stops the build here. It adds to a target that the caller made, which leaves the caller free
  // to add more to the same one.
  template <typename Peer>
  static void peer(ControlTarget& t, Peer& p) {
    t.addField("_audioSource",
               [&p]() -> Json {
                 // The analysed source is a component when the screen gave one.
                 const auto* c = dynamic_cast<const Component*>(p._audioSource);
                 // The cast gives null both when there is no source and when the source is not a
                 // Component, so those two cases read alike as null. A component reads as the path
                 // of its scene object.
                 return c ? Json(c->object().path()) : Json(nullptr);
               })
        .watchField("_samplesLeft", p._samplesLeft)
        .watchField("_samplesRight", p._samplesRight)
        .watchField("_freqBand", p._freqBand)
        .watchField("_bandBuffer", p._bandBuffer)
        .watchField("_bufferDecrease", p._bufferDecrease)
        .watchField("_freqBandHighest", p._freqBandHighest)
        .watchField("_AmplitudeHighest", p._AmplitudeHighest)
        .watchField("channel", p.channel)
        .watchField("_freqBand64", p._freqBand64)
        .watchField("_bandBuffer64", p._bandBuffer64)
        .watchField("_bufferDecrease64", p._bufferDecrease64)
        .watchField("_freqBandHighest64", p._freqBandHighest64);
  }

  // Either analyser may be missing, and the other is still registered. Both get their shared
  // fields from peer(); AudioPeerTan then gets its profile on top.
  static void analysers(ControlRegistry& registry, ScreenParts& parts) {
    if (AudioPeer* p = parts.audioPeer) peer(registry.addTarget("AudioPeer"), *p);
    if (AudioPeerTan* p = parts.audioPeerTan) {
      ControlTarget& t = registry.addTarget("AudioPeerTan");
      peer(t, *p);
      t.watchField("_audioProfile", p->_audioProfile);
      // p is captured by value because the pointer variable ends with this if; the analyser it
      // points to has to live on. The same holds for the other lambdas that capture a component
      // pointer.
      t.addOperation("AudioProfile", [p](float profile) { p->AudioProfile(profile); });
    }
  }

  // The part that Koch lines and Koch trails share. kochLines() and visuals() each make the
  // target, pass their component here as a KochGenerator, and add their own fields afterwards. A
  // member added to the generator therefore needs one new line here to show up on both kinds.
  static void generator(ControlTarget& t, KochGenerator& g) {
    t.watchField("axis", g.axis)
        .watchField("initiator", g.initiator)
        .watchField("_generator", g._generator)
        .watchField("_startGen", g._startGen)
        .watchField("_keys", g._keys)
        .watchField("_useBezierCurves", g._useBezierCurves)
        .watchField("_bezierVertexCount", g._bezierVertexCount)
        .watchField("_generationCount", g._generationCount)
        .watchField("_initiatorPointAmount", g._initiatorPointAmount)
        .watchField("_initiatorPoint", g._initiatorPoint)
        .watchField("_rotateVector", g._rotateVector)
        .watchField("_rotateAxis", g._rotateAxis)
        .watchField("_initialRotation", g._initialRotation)
        .watchField("_initiatorSize", g._initiatorSize)
        .watchField("_position", g._position)
        .watchField("_targetPosition", g._targetPosition)
        .watchField("_bezierPosition", g._bezierPosition)
        .watchField("_lineSegment", g._lineSegment)
        .watchField("_lengthOfSides", g._lengthOfSides);
    // The generator's public operations; the point lists come as [[x, y, z], ...].
    t.addOperation("BezierCurve", [](Json points, int vertexCount) {
      // Works on the points in the request and not on this generator: the lambda captures nothing
      // and calls a static function, so it makes no difference which line or trail the request
      // names.
      if (!points.is_array()) throw ControlError("points must be an array of [x, y, z]");
      // Both ends are allowed: 0 and 1000 pass, -1 and 1001 are refused. Together with the cap on
      // the points below, this bounds the work that one request can ask for.
      if (vertexCount < 0 || vertexCount > 1000) throw ControlError("vertexCount must be 0..1000");
      std::vector<glm::vec3> in;
      for (const Json& p : points) {
        // The length is tested before p[0] to p[2] are looked at, so a short entry gets this
        // message instead of being read past its end. [1, 2, 3] is taken; [1, 2] and [1, 2, "3"]
        // are refused, and one bad entry refuses the whole list.
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
            !p[2].is_number())
          throw ControlError("points must be an array of [x, y, z]");
        // Narrowed to float for glm::vec3, so digits beyond about the seventh are lost.
        in.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
      }
      // Exactly 10000 points pass and 10001 do not. An empty list is not refused: it reaches
      // BezierCurve as an empty vector.
      if (in.size() > 10000) throw ControlError("at most 10000 points");
      return KochGenerator::BezierCurve(in, vertexCount);
    });
    // Unlike BezierCurve, these ask the generator of the named target through g, at the time of
    // the call. generationCount and initiatorPointAmount are methods, registered apart from the
    // members _generationCount and _initiatorPointAmount among the fields above.
    t.addOperation("flatPoints", [&g] { return g.flatPoints(); });
    t.addOperation("bentPoints", [&g] { return g.bentPoints(); });
    t.addOperation("smoothedPoints", [&g] { return g.smoothedPoints(); });
    t.addOperation("generationCount", [&g] { return g.generationCount(); });
    t.addOperation("initiatorPointAmount", [&g] { return g.initiatorPointAmount(); });
  }

  // One target for each line. The scene object's name is part of the target's name, to tell
  // several lines apart, so renaming the object in the scene also renames what clients must ask
  // for. The pointers are followed without a null test: the list must hold live lines.
  static void kochLines(ControlRegistry& registry, ScreenParts& parts) {
    for (KochLine* line : parts.kochLines) {
      ControlTarget& t =
          registry.addTarget(ControlRegistry::instanceName("KochLine", line->object().name()));
      // t is a reference to the registered target, so the shared generator fields and the line's
      // own fields below end up together.
      generator(t, *line);
      // l refers to the component and not to the loop variable, so the lambda below may capture it
      // by reference and still reach the right line once this pass of the loop is over. Capturing
      // line by reference would leave it pointing at a variable that has gone.
      KochLine& l = *line;
      t.watchField("_lineStroke", l._lineStroke)
          .watchField("_lerpPosition", l._lerpPosition)
          .watchField("_generateMultiplier", l._generateMultiplier)
          .watchField("_lerpAudio", l._lerpAudio)
          .watchField("_audioPeer", l._audioPeer)
          .watchField("_audioBand", l._audioBand)
          .watchField("_material", l._material)
          .watchField("_colorOnAudio", l._colorOnAudio)
          .watchField("_color", l._color)
          .watchField("_matInstance", l._matInstance)
          .watchField("_audioBandMaterial", l._audioBandMaterial)
          .watchField("_emissionMultiplier", l._emissionMultiplier)
          .watchField("_useBufferOnColor", l._useBufferOnColor);
      t.addOperation("lerpPoints", [&l] { return l.lerpPoints(); });
    }
  }

  // Each part is tested by itself, so a screen with just some of them gets the targets for those.
  // The targets made here have fields and no operations.
  static void sound(ControlRegistry& registry, ScreenParts& parts) {
    // Targets carry the class name, while ScreenParts names the part by its role: orbit becomes
    // Sorround, toggle3d EnableOrD, reverb ReverbController, manual ManualHandler and recordPanels
    // VideoPanelController. Clients have to use the class names.
    if (Sorround* o = parts.orbit) {
      registry.addTarget("Sorround")
          .watchField("SpeedText", o->SpeedText)
          .watchField("Turret", o->Turret)
          .watchField("height", o->height)
          .watchField("prevHeight", o->prevHeight)
          .watchField("time", o->time);
    }
    if (EnableOrD* e = parts.toggle3d) {
      registry.addTarget("EnableOrD")
          .watchField("enable3d", e->enable3d)
          .watchField("disable3d", e->disable3d)
          .watchField("manager", e->manager)
          .watchField("slider", e->slider)
          .watchField("rotater", e->rotater);
    }
    if (ReverbController* r = parts.reverb)
      registry.addTarget("ReverbController").watchField("filter", r->filter);
    if (ManualHandler* m = parts.manual) {
      registry.addTarget("ManualHandler")
          .watchField("SoundControlled", m->SoundControlled)
          .watchField("defaultListner", m->defaultListner)
          .watchField("drag", m->drag)
          .watchField("speedChange", m->speedChange)
          .watchField("listner", m->listner)
          .watchField("controlledlistener", m->controlledlistener)
          .watchField("originalListeneranchor", m->originalListeneranchor);
    }
    if (VideoPanelController* v = parts.recordPanels) {
      registry.addTarget("VideoPanelController")
          .watchField("videoRecWindow", v->videoRecWindow)
          .watchField("audioRecWindow", v->audioRecWindow)
          .watchField("mainCanvas", v->mainCanvas)
          .watchField("recCanva", v->recCanva);
    }
  }

  // Registers the queue's manager, its audio, its screen and its volume panel, each if present,
  // and between them the "clip" reference kind that lets a request name a clip by its place in the
  // queue.
  static void queue(ControlRegistry& registry, ScreenParts& parts) {
    if (MusicManager* q = parts.queue) {
      // saveFolder is a static member, so its lambda captures nothing and returns a copy. The
      // recorder, clock, input and camera entries go through accessor methods as they do for
      // Script; the rest are members of this MusicManager.
      registry.addTarget("MusicManager")
          .watchField("audioManager", q->audioManager)
          .watchField("uiManager", q->uiManager)
          .watchField("addMusic", q->addMusic)
          .watchField("pressInterval", q->pressInterval)
          .watchField("volumePressed", q->volumePressed)
          .watchField("durationPressed", q->durationPressed)
          .watchField("muteVolume", q->muteVolume)
          .addField("saveFolder", [] { return MusicManager::saveFolder; })
          .watchField("firstPressed", q->firstPressed)
          .watchField("Rsource", q->Rsource)
          .watchField("pitchText", q->pitchText)
          .watchField("RepeatImage", q->RepeatImage)
          .watchField("script", q->script)
          .addField("videoClock", [q] { return q->videoClock(); })
          .addField("audioInput", [q] { return q->audioInput(); })
          .watchField("audioListener", q->audioListener)
          .addField("gameCamera", [q] { return q->gameCamera(); })
          .addField("camrecorder", [q] { return q->camrecorder(); })
          .watchField("videoWidith", q->videoWidith)
          .watchField("videoHeight", q->videoHeight)
          .watchField("AudioSampleRate", q->AudioSampleRate)
          .watchField("AudiochannelCount", q->AudiochannelCount)
          .watchField("FrameRate", q->FrameRate)
          .watchField("VideoBitRate", q->VideoBitRate)
          .watchField("AudioBitrate", q->AudioBitrate)
          .watchField("recording_Progress_Indicator", q->recording_Progress_Indicator)
          .watchField("SaveAndShareButtons", q->SaveAndShareButtons)
          .addField("AudioRecorder", [q] { return q->AudioRecorder(); })
          .addField("audioClock", [q] { return q->audioClock(); })
          .addField("Audiorecorder", [q] { return q->Audiorecorder(); })
          .watchField("AudioShareSaveButtons", q->AudioShareSaveButtons)
          .watchField("AudioProgressIndicator", q->AudioProgressIndicator)
          .watchField("AudioFrequency", q->AudioFrequency)
          .watchField("VideoNotification", q->VideoNotification)
          .watchField("audioNotification", q->audioNotification);
    }
    // The resolver needs the queue it looks in, so without a MusicManager no "clip" kind is
    // registered at all.
    if (MusicManager* q = parts.queue) {
      // The index counts from 0 and is looked up when the resolver runs, not at registration.
      // After the queue has been reordered or shortened, the same number can name another clip or
      // none.
      registry.addReferenceKind("clip", [q](int index) -> std::any {
        // The range is tested first, and the || stops there, so musics is not indexed out of
        // bounds. With three clips, 0 to 2 are in range, while -1 and 3 throw. A slot in range
        // that holds no clip is refused with the same words. The cast to size_t has to come after
        // the test for negatives, as -1 would turn into a huge index.
        if (index < 0 || index >= static_cast<int>(q->musics.size()) ||
            !q->musics[static_cast<std::size_t>(index)])
          throw ControlError("no clip " + std::to_string(index) + " in the queue");
        // The any gets a copy of the queue's entry. Taking a value out of an any needs the exact
        // type that went in, so the element type of musics matters to whoever reads it.
        return q->musics[static_cast<std::size_t>(index)];
      });
    }
    if (_AudioManager* a = parts.queueAudio) {
      // Play, Pause and Stop act on the queue's audio manager directly. Loop, Volume and Pitch
      // exist there in two forms, with and without an argument, and the two forms are registered
      // in different ways below.
      ControlTarget& t = registry.addTarget("_AudioManager");
      t.watchField("audioSource", a->audioSource);
      // Since the parameter is a ClipRef, the request names the clip as a reference such as
      // {"clip": 0}. The lambda has its own copy and can move it on.
      t.addOperation("Play", [a](ClipRef clip) { a->Play(std::move(clip)); });
      t.addOperation("Pause", [a](bool pause) { a->Pause(pause); });
      t.addOperation("Stop", [a] { a->Stop(); });
      // The reading forms answer as fields; the setting forms return the value given.
      t.addOperation("Loop", [a](bool loop) { return a->Loop(loop); });
      t.addOperation("Volume", [a](float volume) { return a->Volume(volume); });
      t.addOperation("Pitch", [a](float pitch) { return a->Pitch(pitch); });
      // The forms without an argument, under lower-case names, so they stand beside the operations
      // Loop, Volume and Pitch without sharing a name. The empty argument list is what picks the
      // reading overload.
      t.addField("loop", [a] { return a->Loop(); })
          .addField("volume", [a] { return a->Volume(); })
          .addField("pitch", [a] { return a->Pitch(); });
    }
    if (UIManager* u = parts.queueScreen) {
      ControlTarget& t = registry.addTarget("UIManager");
      // By the clip's place in the queue.
      t.addOperation("AddMusic", [u, q = parts.queue](int index) {
        // q was copied from parts.queue at registration and may be null, because the queue and its
        // screen are separate parts; the operation exists either way and then answers with this
        // error. The size is read at each call, so an index that worked before can be refused once
        // the queue is shorter.
        if (!q || index < 0 || index >= static_cast<int>(q->musics.size()))
          throw ControlError("no clip " + std::to_string(index) + " in the queue");
        u->AddMusic(q->musics[static_cast<std::size_t>(index)]);
      });
      t.watchField("musicManager", u->musicManager)
          .watchField("loadingScreen", u->loadingScreen)
          .watchField("durationBar", u->durationBar)
          .watchField("playPauseImage", u->playPauseImage)
          .watchField("volumeImage", u->volumeImage)
          .watchField("volumeMuteImage", u->volumeMuteImage)
          .addField("playPause",
                    [u] {
                      // Packs the two sprites into one value that the lambda can return, in the
                      // order they have in the member.
                      return std::array<Sprite, 2>{u->playPause[0], u->playPause[1]};
                    })
          .watchField("volumeSprites", u->volumeSprites)
          .watchField("playlistContent", u->playlistContent)
          .watchField("playlistMusicPrefab", u->playlistMusicPrefab)
          .watchField("rainbow", u->rainbow)
          .watchField("playlistContentHeight", u->playlistContentHeight)
          .watchField("volumeBar", u->volumeBar)
          .watchField("nowDuration", u->nowDuration)
          .watchField("fullDuration", u->fullDuration)
          .addField("playlistMusicDict", [u] {
            // Clip name -> the path of its list item.
            Json out = Json::object();
            // Keyed by clip name, so two clips of the same name share one entry and the one met
            // last stays. An entry without a clip has no name to use as a key and is left out.
            // With nothing in the list the answer is an empty object, not null.
            for (const auto& [clip, item] : u->playlistMusicDict)
              if (clip) out[clip->name()] = controlValue(item);
            return out;
          });
    }
    if (showVOLUME* v = parts.queueVolumeInfo)
      registry.addTarget("showVOLUME").watchField("VolumePanel", v->VolumePanel);
  }

  // Trails and tangent circles can occur several times, so they are looped over and named by scene
  // object. The other visual parts occur once at most and are registered under their class name if
  // the pointer is set. v is a short name for a member of parts and is not captured by the lambdas
  // below.
  static void visuals(ControlRegistry& registry, ScreenParts& parts) {
    VisualSetParts& v = parts.visualSets;
    for (KochTrail* trail : v.kochTrails) {
      ControlTarget& t =
          registry.addTarget(ControlRegistry::instanceName("KochTrail", trail->object().name()));
      // The same shared fields and operations that KochLine gets, added before the trail's own, so
      // a client can treat both kinds alike as far as the generator goes.
      generator(t, *trail);
      KochTrail& k = *trail;
      t.watchField("_trail", k._trail)
          .watchField("_trailPrefab", k._trailPrefab)
          .watchField("_trailWidthCurve", k._trailWidthCurve)
          .watchField("_trailEndCapVertices", k._trailEndCapVertices)
          .watchField("_trailMaterial", k._trailMaterial)
          .watchField("_trailColor", k._trailColor)
          .watchField("_audioPeer", k._audioPeer)
          .watchField("_audioBand", k._audioBand)
          .watchField("_speedMinMax", k._speedMinMax)
          .watchField("_widthMinMax", k._widthMinMax)
          .watchField("_trailTimeMinMax", k._trailTimeMinMax)
          .watchField("_colorMultiplier", k._colorMultiplier)
          .watchField("_lerpPosSpeed", k._lerpPosSpeed)
          .watchField("_distanceSnap", k._distanceSnap)
          .watchField("_startColor", k._startColor)
          .watchField("_endColor", k._endColor);
    }
    for (TangentCircles* circles : v.tangentCircles) {
      ControlTarget& t = registry.addTarget(
          ControlRegistry::instanceName("TangentCircles", circles->object().name()));
      TangentCircles& c = *circles;
      // The geometry the circles are built from; circles come as [x, y, z, radius].
      t.addOperation("TangentCircle", [](Json a, Json b, float degree) {
        // The circles arrive as raw JSON and vec4Of checks both before the geometry is worked out,
        // so a bad one is refused with its message. The call uses no state of these circles: the
        // answer depends on the three arguments, whichever TangentCircles target was asked.
        return controlValue(CircleTangent::TangentCircle(vec4Of(a), vec4Of(b), degree));
      });
      t.addOperation("RotatedTangent", [](float degree, float radius) {
        // Also independent of the target. Both arguments are plain floats, so there is nothing to
        // parse by hand here.
        return controlValue(CircleTangent::RotatedTangent(degree, radius));
      });
      // The spelling follows the members: _outterCircle and _outterCircleGO have a double t, while
      // _outerCircleRadius has one. Clients have to send the names exactly so.
      t.watchField("_circlePrefab", c._circlePrefab)
          .watchField("_innerCircleGO", c._innerCircleGO)
          .watchField("_outterCircleGO", c._outterCircleGO)
          .watchField("_innerCircle", c._innerCircle)
          .watchField("_outterCircle", c._outterCircle)
          .watchField("_innerCircleRadius", c._innerCircleRadius)
          .watchField("_outerCircleRadius", c._outerCircleRadius)
          .watchField("_tangentCircle", c._tangentCircle)
          .watchField("_tangentObject", c._tangentObject)
          .watchField("_circleAmount", c._circleAmount)
          .watchField("_distOuterTangent", c._distOuterTangent)
          .watchField("_movementSmooth", c._movementSmooth)
          .watchField("_radiusChangeSpeed", c._radiusChangeSpeed)
          .watchField("_radiusChange", c._radiusChange)
          .watchField("_tsL", c._tsL)
          .watchField("_tsLSmooth", c._tsLSmooth)
          .watchField("_audioPeer", c._audioPeer)
          .watchField("_materialBase", c._materialBase)
          .watchField("_material", c._material)
          .watchField("_gradient", c._gradient)
          .watchField("_thresholdEmission", c._thresholdEmission)
          .watchField("_emissionMultiplier", c._emissionMultiplier)
          .watchField("_emissionBuffer", c._emissionBuffer)
          .watchField("_rotateBuffer", c._rotateBuffer)
          .watchField("_rotateSpeed", c._rotateSpeed)
          .watchField("_rotateTangentObjects", c._rotateTangentObjects)
          .watchField("_scaleYOnAudio", c._scaleYOnAudio)
          .watchField("_scaleBuffer", c._scaleBuffer)
          .watchField("_thresholdScale", c._thresholdScale)
          .watchField("_scaleStart", c._scaleStart)
          .watchField("_scaleMinMax", c._scaleMinMax);
    }
    if (PresetSelect* p = v.circlePresets)
      registry.addTarget("PresetSelect").watchField("_preset", p->_preset);
    if (SpheresOnAmplitude* sp = v.spheres) {
      registry.addTarget("SpheresOnAmplitude")
          .watchField("_audioPeer", sp->_audioPeer)
          .watchField("state", sp->state)
          .watchField("_sphereTransform", sp->_sphereTransform)
          .watchField("_sphereMat", sp->_sphereMat)
          .watchField("_sphereCount", sp->_sphereCount)
          .watchField("_material", sp->_material)
          .watchField("_colorOff", sp->_colorOff)
          .watchField("_colorGradient", sp->_colorGradient)
          .watchField("_colorOn", sp->_colorOn)
          .watchField("_emissionMultiplier", sp->_emissionMultiplier)
          .watchField("_sphereState", sp->_sphereState)
          .watchField("_sphereList", sp->_sphereList)
          .watchField("_threshold", sp->_threshold);
    }
    if (PresetKochController* k = v.kochPresets) {
      registry.addTarget("PresetKochController")
          .watchField("_spheresOnAmplitude", k->_spheresOnAmplitude)
          .watchField("_rotateCam", k->_rotateCam)
          .watchField("_innerLines", k->_innerLines)
          .watchField("_outterlines", k->_outterlines)
          .watchField("_trailbendedjump", k->_trailbendedjump)
          .watchField("_trailaround", k->_trailaround)
          .watchField("_trailfractalinside", k->_trailfractalinside)
          .watchField("_trailbendedjumpOutside", k->_trailbendedjumpOutside);
    }
    // From here on, the role names in VisualSetParts differ most from the target names: rig is
    // registered as RotateAround, boxPresets as KochBoxPreset, cameraOrbit as RotateAndlook and
    // manager as SpectrumManager.
    if (RotateAround* r = v.rig) {
      registry.addTarget("RotateAround")
          .watchField("_audioPeer", r->_audioPeer)
          .watchField("_rotateAxis", r->_rotateAxis)
          .watchField("_rotateSpeed", r->_rotateSpeed)
          .watchField("_rotateResultx", r->_rotateResultx)
          .watchField("_rotateResulty", r->_rotateResulty)
          .watchField("_rotateResultz", r->_rotateResultz)
          .watchField("_left", r->_left);
    }
    if (KochBoxPreset* b = v.boxPresets) {
      registry.addTarget("KochBoxPreset")
          .watchField("_faces", b->_faces)
          .watchField("_trails", b->_trails)
          .watchField("_corners", b->_corners)
          .watchField("_tumble", b->_tumble)
          .watchField("_tumbleSpeed", b->_tumbleSpeed);
      // RotateCam is reached through the box preset and not through VisualSetParts, so it gets its
      // target if the preset exists and its _tumble is set at this moment. Setting _tumble later
      // does not add the target. The preset's own _tumble field above is registered either way.
      if (RotateCam* c = b->_tumble) {
        registry.addTarget("RotateCam")
            .watchField("_audioPeer", c->_audioPeer)
            .watchField("_rotateAxis", c->_rotateAxis)
            .watchField("_rotateSpeed", c->_rotateSpeed);
      }
    }
    if (RotateAndlook* o = v.cameraOrbit) {
      registry.addTarget("RotateAndlook")
          .watchField("target", o->target)
          .watchField("speedMod", o->speedMod)
          .watchField("mainCamera", o->mainCamera)
          .watchField("point", o->point);
    }
    if (SpectrumManager* m = v.manager) {
      registry.addTarget("SpectrumManager")
          .watchField("KotchBoxCamera", m->KotchBoxCamera)
          .watchField("FractoCamera", m->FractoCamera)
          .watchField("CircleCamera", m->CircleCamera)
          .watchField("kotchBox", m->kotchBox)
          .watchField("kotchLines", m->kotchLines)
          .watchField("circles", m->circles)
          .watchField("Rays", m->Rays)
          .watchField("specChangeCanvas", m->specChangeCanvas)
          .watchField("trailPreset", m->trailPreset)
          .watchField("circlePreset", m->circlePreset)
          .watchField("AtomicPreset", m->AtomicPreset)
          .watchField("BoxPreset", m->BoxPreset)
          .watchField("rayPreset", m->rayPreset)
          .watchField("anim", m->anim)
          .watchField("specButton", m->specButton);
    }
  }

  // Reached through registerImportSurface and not with the other groups, so the caller decides
  // when, or whether, a client can add music. Operations that start a routine return nothing:
  // their reply does not carry the outcome, which has to be read from the fields later.
  static void import(ControlRegistry& registry, ScreenParts& parts) {
    if (PickMusicFilesNew* p = parts.pickMusic) {
      // showFileDialog makes a routine, and startRoutine of the same component is what takes it
      // on; the operation needs both calls. The files picked are not part of the reply.
      ControlTarget& t = registry.addTarget("PickMusicFilesNew");
      // Opens the app's own file browser (no desktop chooser); the answer comes over frames.
      t.addOperation("showFileDialog", [p] { p->startRoutine(p->showFileDialog()); });
      t.watchField("mainScript", p->mainScript).watchField("supportedFormats", p->supportedFormats);
    }
    if (AddMusi* a = parts.addMusi) {
      ControlTarget& t = registry.addTarget("AddMusi");
      // A static function that works out a name from the path alone. It needs no AddMusi object,
      // so the lambda captures nothing, and it starts no load, unlike LoadClip.
      t.addOperation("clipName", [](std::string path) { return AddMusi::clipName(path); });
      // The clip goes to the queue once decoded, over the following frames.
      t.addOperation("LoadClip", [a](std::string path) { a->startRoutine(a->LoadClip(path)); });
      t.watchField("script", a->script)
          .watchField("supportedFormats", a->supportedFormats)
          .addField("clips", [a] {
            // Gives one entry for each slot, with null for an empty one, so that places in the
            // answer match places in clips: a clip A, an empty slot and a clip B read as ["A",
            // null, "B"].
            Json out = Json::array();
            for (const ClipRef& clip : a->clips) out.push_back(clip ? Json(clip->name()) : Json());
            return out;
          });
    }
    // The importer exists once the controller has started; until then its fields read null.
    if (Script* s = parts.script) {
      // The target hangs on the Script, not on the importer, so it can be registered before the
      // importer exists. Both lambdas keep s and follow _filesOpener again on each call, which
      // lets them pick up an importer made later.
      registry.addTarget("FilesOpener")
          .addField("_mainScript",
                    [s]() -> Json {
                      // The pointer is tested in the same call that follows it. Holding the
                      // importer's address from registration would not work, as it may still be
                      // null then.
                      return s->_filesOpener ? controlValue(&s->_filesOpener->_mainScript)
                                             : Json(nullptr);
                    })
          .addField("musicFileType", [s]() -> Json {
            return s->_filesOpener ? Json(s->_filesOpener->musicFileType) : Json(nullptr);
          });
    }
  }

  // Registers the tabs, the app-level manager, the settings menu with its items, and the panel
  // animators. GameManager and SettingsMenu each appear in two blocks under the same target name,
  // with different entries in each, so look at both blocks before adding a name to either.
  static void shell(ControlRegistry& registry, ScreenParts& parts) {
    // The const covers the pointers in ShellParts, not the components behind them, so the
    // operations below can still change those components.
    const ShellParts& sh = parts.shell;
    // enable3d, disable3d, manager, slider and rotater are also field names of EnableOrD. These
    // are TabControlNew's own members, so a change to one target's field list does not carry over
    // to the other.
    if (TabControlNew* t = sh.tabs) {
      registry.addTarget("TabControlNew")
          .watchField("playList", t->playList)
          .watchField("spectrum", t->spectrum)
          .watchField("manualHandler", t->manualHandler)
          .watchField("settings", t->settings)
          .watchField("handler", t->handler)
          .watchField("buttonThreeD", t->buttonThreeD)
          .watchField("enable3d", t->enable3d)
          .watchField("disable3d", t->disable3d)
          .watchField("manager", t->manager)
          .watchField("slider", t->slider)
          .watchField("rotater", t->rotater)
          .watchField("indicators", t->indicators)
          .watchField("indicatorText", t->indicatorText)
          .watchField("maincamera", t->maincamera)
          .watchField("spectrumSetting", t->spectrumSetting)
          .watchField("visibilityChanger", t->visibilityChanger);
    }
    if (Demo* d = sh.demo) {
      registry.addTarget("Demo")
          .watchField("Controller", d->Controller)
          .watchField("tabButtons", d->tabButtons);
    }
    if (TabsIndicator* i = sh.indicator) {
      registry.addTarget("TabsIndicator")
          .watchField("demo", i->demo)
          .watchField("Controller", i->Controller)
          .watchField("Indicators", i->Indicators)
          .watchField("ActiveSprite", i->ActiveSprite)
          .watchField("InactiveSprite", i->InactiveSprite)
          .watchField("button_ActiveSprite", i->button_ActiveSprite)
          .watchField("button_InactiveSprite", i->button_InactiveSprite)
          .watchField("button_Indicators", i->button_Indicators)
          .watchField("manual", i->manual)
          .watchField("button3d", i->button3d)
          .watchField("enable3d", i->enable3d);
    }
    // saved and hidetut are statics of the class and the rest belong to this object, but they
    // share the null test: without a GameManager on the screen, the statics are not reachable
    // either.
    if (GameManager* g = sh.game) {
      registry.addTarget("GameManager")
          .watchField("saved", GameManager::saved)
          .watchField("hidetut", GameManager::hidetut)
          .watchField("exitPanel", g->exitPanel)
          .watchField("buttonPulse", g->buttonPulse)
          .watchField("Listp", g->Listp)
          .watchField("tutorialButton", g->tutorialButton)
          .watchField("tutorialAddress", g->tutorialAddress);
    }
    if (TabStrip* st = sh.strip) {
      ControlTarget& t = registry.addTarget("TabStrip");
      // One swipe takes three requests, sent as beginSwipe, swipeTo and endSwipe. The strip keeps
      // its state between them, and the swiping, swipeStart and swipeAt fields below let a client
      // look at it. The reply to endSwipe is whatever the strip returns.
      t.addOperation("beginSwipe", [st](float x) { st->beginSwipe(x); });
      t.addOperation("swipeTo", [st](float x) { st->swipeTo(x); });
      t.addOperation("endSwipe", [st] { return st->endSwipe(); });
      // The time comes with the request and is not read from a clock here, so whoever sends
      // several scrolls has to give times that fit together.
      t.addOperation("scroll", [st](float steps, float now) { return st->scroll(steps, now); });
      // Members with a trailing underscore appear without it: scrolled_ is read as scrolled,
      // lastScroll_ as lastScroll and slide_ as slide. For the tab-changed handlers the field
      // gives their number, since functions have no JSON form.
      t.watchField("tabs", st->tabs)
          .watchField("scrollStepsPerTab", st->scrollStepsPerTab)
          .watchField("scrollGapSeconds", st->scrollGapSeconds)
          .watchField("scrolled", st->scrolled_)
          .watchField("lastScroll", st->lastScroll_)
          .watchField("scrollDone", st->scrollDone_)
          .watchField("slideSeconds", st->slideSeconds)
          .watchField("slideEase", st->slideEase)
          .watchField("swipeWidth", st->swipeWidth)
          .watchField("swipeFraction", st->swipeFraction)
          .watchField("slide", st->slide_)
          .watchField("swiping", st->swiping_)
          .watchField("swipeStart", st->swipeStart_)
          .watchField("swipeAt", st->swipeAt_)
          .addField("tabChangedHandlers", [st] { return st->handlers_.size(); });
    }
    // The second block for GameManager: one operation, two constants, and the state that needs a
    // conversion before it can be shown. The plain panel members are in the block further up.
    if (GameManager* g = sh.game) {
      ControlTarget& t = registry.addTarget("GameManager");
      // The routine nothing else starts: the pulse hint goes after its wait.
      t.addOperation("DisablePulse", [g] { g->startRoutine(g->DisablePulse()); });
      // closeSomething, finishRecordings and wantsScreenAwake are converted with bool() and not
      // called, so reading these fields triggers nothing. In particular, wantsScreenAwake does not
      // give the answer that a call would give. The link opener and the store have no JSON form of
      // their own, so lambdas pick out what to show.
      t.watchField("kPulseSeconds", GameManager::kPulseSeconds)
          .watchField("kFinishRecordingSeconds", GameManager::kFinishRecordingSeconds)
          // The store is a file, not a screen object; null means the shared one is used.
          .addField("store", [g] { return g->store ? Json(g->store->filePath()) : Json(nullptr); })
          .addField("closeSomething", [g] { return bool(g->closeSomething); })
          .addField("finishRecordings", [g] { return bool(g->finishRecordings); })
          .addField("wantsScreenAwake", [g] { return bool(g->wantsScreenAwake); })
          .addField("linkOpener",
                    [g] {
                      // Both values are taken in the same read: command is a member, while
                      // running() is asked anew each time.
                      return Json{{"command", g->linkOpener.command},
                                  {"running", g->linkOpener.running()}};
                    })
          .watchField("IsSaving", g->IsSaving)
          .watchField("savedyb", g->savedyb)
          .watchField("quitting", g->quitting_);
    }
    if (SettingsMenu* m = sh.menu) {
      // Looks at the direct children of the menu object, once, at registration. A child without a
      // SettingsMenuItem is passed over, and an item nested deeper or added later gets no target.
      for (SceneObject* child : m->object().children()) {
        SettingsMenuItem* item = child->component<SettingsMenuItem>();
        if (!item) continue;
        // Named after the child's scene object and not after the item's index, so reordering the
        // items leaves their target names alone, while renaming an object changes them.
        registry.addTarget(ControlRegistry::instanceName("SettingsMenuItem", child->name()))
            .watchField("img", item->img)
            .watchField("rectTrans", item->rectTrans)
            .watchField("settingsMenu", item->settingsMenu)
            .watchField("button", item->button)
            .watchField("index", item->index)
            // Where the item sits now: the menu fans the items out and folds them back here.
            .addField("anchoredPosition", [item]() -> Json {
              // rectTrans is looked at on each read, so the position follows the item as it moves,
              // and an item without one reads as null.
              return item->rectTrans ? controlValue(item->rectTrans->position()) : Json(nullptr);
            });
      }
      // The menu's operations and its inner flag. Its tuning values and linked objects are
      // registered under the same name at the end of this function.
      ControlTarget& t = registry.addTarget("SettingsMenu");
      t.addOperation("ToggleMenu", [m] { m->ToggleMenu(); });
      // HideCoverAfterCollapse is a routine and has to be handed to startRoutine, while ToggleMenu
      // above is an ordinary call.
      t.addOperation("HideCoverAfterCollapse",
                     [m] { m->startRoutine(m->HideCoverAfterCollapse()); });
      // The field gives the value that subscribed_ points to, not the pointer. It is followed
      // without a test, so subscribed_ must be set for as long as the menu can be asked.
      t.addField("subscribed", [m] { return *m->subscribed_; });
    }
    // PlayListAnim and SettingAnim differ in one field: this one has SettingsAnim where the other
    // has listsAnim. The remaining five names are the same, so the target name is what tells them
    // apart.
    if (PlayListAnim* a = sh.playListAnim) {
      registry.addTarget("PlayListAnim")
          .watchField("own", a->own)
          .watchField("SettingsAnim", a->SettingsAnim)
          .watchField("ManualAnim", a->ManualAnim)
          .watchField("showListB", a->showListB)
          .watchField("showManualB", a->showManualB)
          .watchField("showSetting", a->showSetting);
    }
    if (SettingAnim* a = sh.settingAnim) {
      registry.addTarget("SettingAnim")
          .watchField("own", a->own)
          .watchField("listsAnim", a->listsAnim)
          .watchField("ManualAnim", a->ManualAnim)
          .watchField("showListB", a->showListB)
          .watchField("showManualB", a->showManualB)
          .watchField("showSetting", a->showSetting);
    }
    // The role names and the class names part ways again from here: help is CanvasAnim, barExtras
    // RevealButtonShow, playlistsReveal RevealPlayList, chromeToggle HideCanvas, settingsPages
    // NewBehaviourScript and spectrumAnimator DefaultController.
    if (CanvasAnim* a = sh.help) {
      registry.addTarget("CanvasAnim")
          .watchField("notificationAnimator", a->notificationAnimator)
          .watchField("openButton", a->openButton)
          .watchField("closeButton", a->closeButton);
    }
    if (RevealButtonShow* r = sh.barExtras) {
      registry.addTarget("RevealButtonShow")
          .watchField("revealButton", r->revealButton)
          .watchField("hideButton", r->hideButton)
          .watchField("anim", r->anim);
    }
    if (RevealPlayList* r = sh.playlistsReveal) {
      registry.addTarget("RevealPlayList")
          .watchField("showPlayList", r->showPlayList)
          .watchField("HidePlayList", r->HidePlayList)
          .watchField("PLay", r->PLay);
    }
    if (HideCanvas* h = sh.chromeToggle) {
      registry.addTarget("HideCanvas")
          .watchField("canvas", h->canvas)
          .watchField("buttonImage", h->buttonImage)
          .watchField("canvasOnImage", h->canvasOnImage)
          .watchField("canvasOffImage", h->canvasOffImage);
    }
    // The capitals in RegisterPAge and AboutUsPAge, like those in PLay above, belong to the member
    // names and so to the field names clients send.
    if (NewBehaviourScript* p = sh.settingsPages) {
      registry.addTarget("NewBehaviourScript")
          .watchField("homePage", p->homePage)
          .watchField("RegisterPAge", p->RegisterPAge)
          .watchField("AboutUsPAge", p->AboutUsPAge);
    }
    if (DefaultController* d = sh.spectrumAnimator)
      registry.addTarget("DefaultController").watchField("anim", d->anim);
    // The rest of SettingsMenu: timings, easings and linked objects, bound straight to members.
    // menuItems is the menu's own list, whereas the item targets above came from walking the scene
    // children.
    if (SettingsMenu* m = sh.menu) {
      registry.addTarget("SettingsMenu")
          .watchField("spacing", m->spacing)
          .watchField("rotationDuration", m->rotationDuration)
          .watchField("rotationEase", m->rotationEase)
          .watchField("expandDuration", m->expandDuration)
          .watchField("expandEase", m->expandEase)
          .watchField("collapseDuration", m->collapseDuration)
          .watchField("collapseEase", m->collapseEase)
          .watchField("expandFadeDuration", m->expandFadeDuration)
          .watchField("collapseFadeDuration", m->collapseFadeDuration)
          .watchField("withImage", m->withImage)
          .watchField("mainButton", m->mainButton)
          .watchField("menuItems", m->menuItems)
          .watchField("mainButtonPosition", m->mainButtonPosition);
    }
  }
};

// script() takes a reference, so its null test is made here; the other groups test their parts
// themselves. The targets refer to the components and not to parts, so the ScreenParts struct may
// be copied or moved afterwards, but a component must not be destroyed while its target can still
// be used. The import group is not included.
void registerControlSurface(ControlRegistry& registry, ScreenParts& parts) {
  if (parts.script) ControlSurface::script(registry, *parts.script);
  ControlSurface::analysers(registry, parts);
  ControlSurface::kochLines(registry, parts);
  ControlSurface::sound(registry, parts);
  ControlSurface::queue(registry, parts);
  ControlSurface::visuals(registry, parts);
  ControlSurface::shell(registry, parts);
}

// Covers the file picker, the clip loader and the importer that is reached through parts.script.
// It makes no use of the targets from registerControlSurface, only of the same ScreenParts.
void registerImportSurface(ControlRegistry& registry, ScreenParts& parts) {
  ControlSurface::import(registry, parts);
}

}  // namespace orbitone
