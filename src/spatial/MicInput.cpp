/*
 * A routine started at set-up hands the microphone's clip to the object's audio source, then
 * suspends until the capture position leaves zero before playing.
 */
#include "spatial/MicInput.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace orbitone {

void MicInput::onSetUp() {
  startRoutine(HearMicrophone());
}

Routine MicInput::HearMicrophone() {
  AudioSource* source = object().component<AudioSource>();
  if (!source) {
    // Leaving here means the microphone is never started.
    logWarning("MicInput: no audio source on ", object().name());
    co_return;
  }
  source->setClip(microphone_.start(true, kLoopSeconds, kFrequency));
  // The clip lasts 100 seconds; without looping, playback would stop at its end.
  source->setLoop(true);
  co_await waitUntil([this] { return microphone_.position() > 0; });
  if (text) text->setText("Hearing microphone");
  logInfo("Microphone activated");
  source->play();
}

}  // namespace orbitone
