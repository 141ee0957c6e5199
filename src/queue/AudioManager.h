#pragma once
// A thin wrapper around the queue player's audio source: everything that plays through that
// source goes through here. The setters hand back the value they were given, not a value read
// back from the source, so callers can chain on what they asked for.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace orbitone {

class AudioSource;

class _AudioManager : public Component {
 public:
  // Puts the clip on the source and plays it from the start.
  void Play(ClipRef clip);
  // true pauses the source; false resumes it.
  void Pause(bool pause);
  void Stop();

  bool Loop(bool loop);
  bool Loop() const;
  float Volume(float volume);
  float Volume() const;
  float Pitch(float pitch);
  float Pitch() const;

  const char* typeName() const override { return "_AudioManager"; }

  AudioSource* audioSource = nullptr;
};

}  // namespace orbitone
