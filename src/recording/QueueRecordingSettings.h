#pragma once
// How the queue player plays its clip while it records.
namespace orbitone::queue_recording {

// The clip is restarted this much higher for a screen recording, and for a sound recording.
constexpr float kVideoPitchLift = 0.1f;
constexpr float kSoundPitchLift = 0.05f;
// Written straight to the source; the player's own volume is back from its next frame.
constexpr float kVolumeAtStart = 0.3f;
constexpr float kVolumeAtEnd = 0.5f;
constexpr double kKeyframeIntervalSeconds = 2.0;
constexpr int kSoundChannels = 2;

}  // namespace orbitone::queue_recording
