#pragma once
// Records the listener's sound into a 16-bit PCM WAV file named "recording_<local time>.wav" in
// the persistent data folder.
#include <string>

#include "platform/media/Recorder.h"

namespace orbitone {

class WaveRecorder final : public Recorder {
 public:
  WaveRecorder(int sampleRate, int channelCount);
  // The same, written to `path` instead of a name of its own.
  WaveRecorder(const std::string& path, int sampleRate, int channelCount);
};

}  // namespace orbitone
