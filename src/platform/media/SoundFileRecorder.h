#pragma once
// A recording of the mix alone into a sound file whose extension picks the kind
// (SoundFileSink): no picture track, nothing rendered.
#include <string>

#include "platform/media/Recorder.h"

namespace orbitone {

class SoundFileRecorder : public Recorder {
 public:
  // `bitRate` applies to the lossy kinds (.m4a, .mp3).
  SoundFileRecorder(const std::string& path, int sampleRate, int channelCount, int bitRate);
};

}  // namespace orbitone
