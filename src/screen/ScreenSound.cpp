#include "screen/ScreenSound.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ReverbFilter.h"
#include "platform/audio/SpatialAudioSettings.h"
#include "platform/core/CharacterMover.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/DragHandle.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "player/Script.h"
#include "player/TimeText.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"
#include "screen/Screen.h"
#include "screen/ScreenWidgets.h"
#include "spatial/DemoPlayerController.h"
#include "spatial/EnableOrD.h"
#include "spatial/ManualHandler.h"
#include "spatial/MicInput.h"
#include "spatial/ReverbController.h"
#include "spatial/Sorround.h"

namespace orbitone {

void buildSoundStage(Runtime& rt, const ScreenConfig& config, ScreenParts& parts) {
  SceneObject* stage = rt.createObject("Stage");
  SceneObject* anchor = rt.createObject("ListenerAnchor", stage);
  anchor->setPosition(config.listenerPosition);
  // Two listener objects, as manual mode needs: "Listener" hears (it is the one placed by the
  // reference point "ListenerPoint"), and "DefaultListener" is the one automatic and manual
  // mode move between the anchor and far away. Were they one object, manual mode would carry
  // the only listener about 1,060 units from the song.
  rt.createObject("ListenerPoint", stage)->setPosition(config.listenerPosition);
  rt.createObject("DefaultListener", stage)->setPosition(config.listenerPosition);
  SceneObject* listenerObject = rt.createObject("Listener", stage);
  listenerObject->setPosition(config.listenerPosition);
  parts.listener = listenerObject->add<AudioListener>();
  // Reverb on the listener's object reaches every source.
  listenerObject->add<ReverbFilter>();
  parts.reverb = listenerObject->add<ReverbController>();

  SceneObject* centre = rt.createObject("OrbitCentre", stage);
  centre->setPosition(config.orbitCentre);
  SceneObject* speaker = rt.createObject("Speaker", stage);
  speaker->setPosition(config.orbitCentre + glm::vec3(0.0f, 0.0f, config.orbit.radius));
  parts.songSource = speaker->add<AudioSource>();
  parts.songSource->setSpatialBlend(1.0f);
  parts.songSource->setSpread(config.spreadWith3d);
  // Full level at the orbit's radius, falling off only beyond it.
  parts.songSource->setMinDistance(config.orbit.radius);
  parts.songSource->setMaxDistance(config.speakerMaxDistance);
  speaker->add<SpatialAudioSettings>();
  parts.orbit = speaker->add<Sorround>(config.orbit);
  parts.orbit->Turret = centre;

  // The queue player's source sits beside the listener and plays plain stereo.
  SceneObject* queueSpeaker = rt.createObject("QueueSpeaker", stage);
  queueSpeaker->setPosition(config.listenerPosition);
  auto* queueSource = queueSpeaker->add<AudioSource>();
  queueSource->setSpatialBlend(0.0f);
  queueSpeaker->add<SpatialAudioSettings>();
  parts.queueAudio = queueSpeaker->add<_AudioManager>();
  parts.queueAudio->audioSource = queueSource;

  // First-person look and walk, off until a view asks for it.
  SceneObject* walker = rt.createObject("Walker", stage);
  walker->setActive(false);
  walker->setPosition(config.listenerPosition);
  auto* walk = walker->add<DemoPlayerController>();
  walk->characterController = walker->add<CharacterMover>();

  // The microphone loop-back starts the first time its object is shown.
  SceneObject* mic = rt.createObject("Microphone", stage);
  mic->setActive(false);
  mic->setPosition(config.listenerPosition);
  mic->add<AudioSource>()->setSpatialBlend(0.0f);
  parts.microphone = mic->add<MicInput>();
}

void buildSoundWidgets(Runtime& rt, SceneObject* canvas, const ScreenConfig& config,
                       ScreenParts& parts) {
  SceneObject* sound = rt.createObject("Sound", canvas);
  ScreenWidgets& w = parts.widgets;
  w.volume = addSlider(rt, sound, "Volume", 0.0f, 1.0f, 1.0f);
  w.spatial = addSlider(rt, sound, "SpatialBlend", 0.0f, 1.0f, 1.0f);
  w.spread = addSlider(rt, sound, "Spread", 0.0f, config.spreadWithout3d, config.spreadWith3d);
  for (std::size_t i = 0; i < w.directivity.size(); ++i) {
    const std::string row = std::to_string(i + 1);
    w.directivity[i] = addButton(rt, sound, "Directivity" + row, row);
  }
  w.pitchUp = addButton(rt, sound, "PitchUp", "+");
  w.pitchDown = addButton(rt, sound, "PitchDown", "-");
  w.faster = addButton(rt, sound, "Faster", ">>");
  w.slower = addButton(rt, sound, "Slower", "<<");
  // The label starts at the configured pace, written as the orbit writes it on every change.
  parts.orbit->SpeedText =
      rt.createObject("OrbitSpeed", sound)->add<Label>(FormatGeneralNumber(config.orbit.speed));

  // The 3D toggle: one picture while 3D is on, the other while it is off.
  w.toggle3d = addPlainButton(rt, sound, "Toggle3D");
  SceneObject* toggle = &w.toggle3d->object();
  parts.toggle3d = toggle->add<EnableOrD>(EnableOrD::Settings{
      .spreadWith3d = config.spreadWith3d,
      .spreadWithout3d = config.spreadWithout3d,
      .orbitSpeedWith3d = config.orbit.speed,
  });
  parts.toggle3d->enable3d = rt.createObject("Enable3D", toggle);
  parts.toggle3d->disable3d = rt.createObject("Disable3D", toggle);
  parts.toggle3d->manager = parts.script;
  parts.toggle3d->slider = w.spread;
  parts.toggle3d->rotater = parts.orbit;

  // Reverb presets: one button per operation.
  SceneObject* reverb = rt.createObject("Reverb", canvas);
  for (const auto& op : ReverbController::operations())
    w.reverb.push_back(addButton(rt, reverb, std::string(op.name), std::string(op.name)));

  // Manual placement: a handle dragged over a panel moves the song's source.
  SceneObject* manual = rt.createObject("Manual", canvas);
  manual->setActive(false);
  SceneObject* handle = rt.createObject("Handle", manual);
  auto* drag = handle->add<DragHandle>();
  drag->rect = {{-20.0f, -20.0f}, {20.0f, 20.0f}};
  drag->parentRect = {{-200.0f, -200.0f}, {200.0f, 200.0f}};
  SceneObject* manualRoot = rt.createObject("ManualMode", canvas);
  parts.manual = manualRoot->add<ManualHandler>();
  parts.manual->SoundControlled = parts.songSource ? &parts.songSource->object() : nullptr;
  parts.manual->defaultListner = rt.find("/Stage/DefaultListener");
  parts.manual->listner = rt.find("/Stage/ListenerPoint");
  parts.manual->controlledlistener = parts.listener ? &parts.listener->object() : nullptr;
  parts.manual->originalListeneranchor = rt.find("/Stage/ListenerAnchor");
  parts.manual->drag = drag;
  parts.manual->speedChange = parts.orbit;

  if (SceneObject* micLabel = rt.createObject("MicText", sound)) {
    parts.microphone->text = micLabel->add<Label>("Microphone");
  }

  // The queue player, whose playback comes later; its sound controls and recordings exist.
  SceneObject* queue = rt.createObject("Queue", canvas);
  parts.queue = queue->add<MusicManager>();
  parts.queue->audioManager = parts.queueAudio;
  parts.queue->script = parts.script;
  parts.queue->audioListener = parts.listener;
  parts.queue->pitch = 1.0f;  // a pitch step from 0 would stall the queue's source
  parts.queue->pitchText = rt.createObject("QueuePitch", queue)->add<Label>("1");
}

}  // namespace orbitone
