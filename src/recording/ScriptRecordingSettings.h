#pragma once
// How the main player plays its song while it records, and the fixed parts of its recorders.
#include <memory>

#include "platform/media/RecordingSession.h"

namespace orbitone::script_recording {

// The song is restarted this much higher for a recording and taken back down after it.
constexpr float kPitchLift = 0.08f;
constexpr float kVolumeWhileRecording = 0.5f;
constexpr float kVolumeAfterRecording = 0.8f;
constexpr double kKeyframeIntervalSeconds = 2.0;

// A sound recording still carries a minimal picture track.
constexpr int kSoundVideoWidth = 640;
constexpr int kSoundVideoHeight = 480;
constexpr float kSoundFrameRate = 24.0f;
constexpr int kSoundVideoBitRate = 64;
constexpr int kSoundAudioBitRate = 192000;

// A recording of the main player: the song a little higher and quieter while it records.
inline RecordingSession::Start sessionStart(Runtime& runtime, AudioListener* listener,
                                            AudioSource* song, std::shared_ptr<Recorder> recorder) {
  return {.runtime = &runtime,
          .listener = listener,
          .recorder = std::move(recorder),
          .playback = {.source = song,
                       .pitchLift = kPitchLift,
                       .volumeWhileRecording = kVolumeWhileRecording,
                       .volumeAfterStop = kVolumeAfterRecording}};
}

}  // namespace orbitone::script_recording
