#include "platform/media/RecordingSources.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

namespace orbitone {

Camera* currentMainCamera(Runtime& runtime) {
  Camera* best = nullptr;
  // Depth-first order is creation order for objects made by the screen, so the first camera of
  // a given depth wins.
  for (Camera* camera : runtime.root().componentsInTree<Camera>()) {
    if (!camera->isLive()) continue;
    if (!best || camera->depth() < best->depth()) best = camera;
  }
  return best;
}

AudioEngine* listenedEngine(Runtime& runtime, AudioListener* listener) {
  return listener && listener->engine() ? listener->engine() : runtime.audioEngine().get();
}

int recordingSampleRate(const AudioEngine* engine) {
  return engine ? engine->sampleRate() : AudioEngine::Options{}.sampleRate;
}

int recordingSpeakerMode(const AudioEngine* engine) {
  return engine ? engine->speakerMode() : AudioEngine::Options{}.channels;
}

}  // namespace orbitone
