#pragma once
// The clock a new recording stamps its frames and sound with. In a window that is the wall
// clock; in a stepped frame loop (headless renders, tests) it is the loop's own time, so a
// recording made faster or slower than real time still holds exactly the time that was stepped.
#include <memory>

#include "platform/media/RecordingClock.h"

namespace orbitone {

class AudioEngine;
class Runtime;

// Starts at 0 now. `engine` is the mix being recorded (null when there is none): one pulled by a
// sound device is stamped from the audio thread, which only the wall clock may serve.
std::shared_ptr<RecordingClock> newRealTimeClock(const Runtime& runtime, const AudioEngine* engine);

}  // namespace orbitone
