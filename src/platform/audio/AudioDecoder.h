#pragma once
// Decodes a whole audio file into interleaved float PCM with FFmpeg. Runs on a worker thread:
// it touches no shared state except the progress and cancel flags it is given.
#include <atomic>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioType.h"

namespace orbitone {

struct DecodeResult {
  ClipRef clip;       // null on failure
  std::string error;  // empty on success
};

// Decodes `path` expecting the container `type` (Unknown lets FFmpeg probe). Mono and stereo
// files keep their channels; more channels are mixed down to stereo. `progress` (0..1) is
// updated as the file is read; setting `cancel` ends the decode early with an error.
DecodeResult decodeAudioFile(const std::string& path, AudioType type, const std::string& clipName,
                             std::atomic<float>* progress = nullptr,
                             const std::atomic<bool>* cancel = nullptr);

}  // namespace orbitone
