#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioEngine.h"

namespace orbitone {

AudioListener::AudioListener() : engine_(AudioEngine::currentShared()) {}

AudioListener::~AudioListener() {
  engine_->clearListener(this);
}

void AudioListener::onEnable() {
  engine_->setListener(this);
}

void AudioListener::onDisable() {
  engine_->clearListener(this);
}

}  // namespace orbitone
