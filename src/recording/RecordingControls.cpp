/*
 * These null-tolerant helpers switch controls on and off and settle which camera and which mixer a
 * recording takes. The engine found by listenedEngine is meant to be handed to the rate and
 * speaker-mode functions, so that a recorder is opened in the format of the mix it will be fed.
 */
#include "recording/RecordingControls.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

namespace orbitone {

void setShown(SceneObject* object, bool shown) {
  if (object) object->setActive(shown);
}

void setShown(Button* button, bool shown) {
  if (button) button->object().setActive(shown);
}

void setInteractable(Button* button, bool interactable) {
  if (button) button->setInteractable(interactable);
}

void setInteractable(const std::vector<Button*>& buttons, bool interactable) {
  for (Button* button : buttons) setInteractable(button, interactable);
}

Camera* currentMainCamera(Runtime& runtime) {
  Camera* best = nullptr;
  // Depth-first order is creation order for objects made by the screen, so the first camera of
  // a given depth wins.
  for (Camera* camera : runtime.root().componentsInTree<Camera>()) {
    if (!camera->isLive()) continue;
    // The strict comparison keeps the earlier camera on a tie: depths 0, -1, -1 pick the second.
    if (!best || camera->depth() < best->depth()) best = camera;
  }
  return best;
}

AudioEngine* listenedEngine(Runtime& runtime, AudioListener* listener) {
  // A listener without an engine is treated like no listener.
  return listener && listener->engine() ? listener->engine() : runtime.audioEngine().get();
}

int recordingSampleRate(const AudioEngine* engine) {
  return engine ? engine->sampleRate() : AudioEngine::Options{}.sampleRate;
}

int recordingSpeakerMode(const AudioEngine* engine) {
  return engine ? engine->speakerMode() : AudioEngine::Options{}.channels;
}

}  // namespace orbitone
