/*
 * Forwards playback calls to audioSource; while that is null, commands do nothing and getters
 * return fixed defaults.
 */
#include "queue/AudioManager.h"

#include "platform/audio/AudioSource.h"

namespace orbitone {

void _AudioManager::Play(ClipRef clip) {
  if (!audioSource) return;
  audioSource->setClip(std::move(clip));
  audioSource->setTime(0.0f);
  audioSource->play();
}

// MusicManager calls this each frame with its own pause flag, so a clip played while that flag is
// set is paused again.
void _AudioManager::Pause(bool pause) {
  if (!audioSource) return;
  if (pause)
    audioSource->pause();
  else
    audioSource->resume();
}

void _AudioManager::Stop() {
  if (audioSource) audioSource->stop();
}

bool _AudioManager::Loop(bool loop) {
  if (audioSource) audioSource->setLoop(loop);
  return loop;
}

bool _AudioManager::Loop() const {
  return audioSource && audioSource->loop();
}

// MusicManager passes its 0..100 volume divided by 100, so 19 arrives as 0.19.
float _AudioManager::Volume(float volume) {
  if (audioSource) audioSource->setVolume(volume);
  return volume;
}

float _AudioManager::Volume() const {
  return audioSource ? audioSource->volume() : 0.0f;
}

float _AudioManager::Pitch(float pitch) {
  if (audioSource) audioSource->setPitch(pitch);
  return pitch;
}

// Without a source this reads 1, normal speed.
float _AudioManager::Pitch() const {
  return audioSource ? audioSource->pitch() : 1.0f;
}

}  // namespace orbitone
