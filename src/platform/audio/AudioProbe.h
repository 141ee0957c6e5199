#pragma once
// Whether an audio file can be played, and about how long it is, without decoding it whole: the
// container is opened as `type` and its first sound is decoded. For command-line work that
// checks songs before handing them to the player, which then decodes each one once.
#include <string>

#include "platform/audio/AudioType.h"

namespace orbitone {

struct AudioProbe {
  bool readable = false;
  std::string error;     // why not, when not readable: a line of songProblemText
  double seconds = 0.0;  // the container's estimate; 0 when it gives none
  int sampleRate = 0;    // of its sound as decoded; 0 when not known
};

AudioProbe probeAudioFile(const std::string& path, AudioType type);

}  // namespace orbitone
