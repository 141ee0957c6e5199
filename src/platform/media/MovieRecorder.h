#pragma once
// Records RGBA frames and the listener's sound into an H.264/AAC MP4 file named
// "recording_<local time>.mp4" in the persistent data folder.
#include <string>

#include "platform/media/Recorder.h"

namespace orbitone {

class MovieRecorder final : public Recorder {
 public:
  // `keyframeIntervalSeconds` is kept exactly. A video bit rate below what the H.264 encoder
  // accepts (it counts in kbit/s) is raised to MovieSink::kMinVideoBitRate.
  MovieRecorder(int width, int height, float frameRate, int sampleRate, int channelCount,
                int videoBitRate, double keyframeIntervalSeconds, int audioBitRate);
  // The same, written to `path` instead of a name of its own.
  MovieRecorder(const std::string& path, int width, int height, float frameRate, int sampleRate,
                int channelCount, int videoBitRate, double keyframeIntervalSeconds,
                int audioBitRate);
};

}  // namespace orbitone
