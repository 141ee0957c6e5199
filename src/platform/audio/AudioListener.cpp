/*
 * Registers this component with the mixer as its listener while enabled, and withdraws it when
 * disabled or destroyed; without a mixer it does nothing.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Runtime.h"

namespace orbitone {

void AudioListener::onLoad() {
  engine_ = runtime().audioEngine();
}

AudioListener::~AudioListener() {
  if (engine_) engine_->clearListener(this);
}

void AudioListener::onEnable() {
  if (engine_) engine_->setListener(this);
}

void AudioListener::onDisable() {
  if (engine_) engine_->clearListener(this);
}

}  // namespace orbitone
