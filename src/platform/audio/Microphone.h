#pragma once
// The default microphone recorded into a clip (mono, looping or not) with a write position.
// Captured samples are copied into the clip once per frame, and whenever position() is asked;
// nothing here ever waits for the device. Without a device (or without permission) a warning
// is logged and the clip stays silent with its write position at 0.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/CaptureDevice.h"

namespace orbitone {

class Microphone {
 public:
  // Replaces where devices come from (tests); an empty factory restores the system's.
  static void setDeviceFactory(CaptureDeviceFactory factory);

  // Starts recording into a new clip of `lengthSeconds` at `frequency` Hz; a recording already
  // running ends first. The clip is returned even when no device could be opened.
  static ClipRef start(bool loop, int lengthSeconds, int frequency);
  static void end();
  static bool isRecording();
  // Frames written into the clip so far (wrapping at its length when looping).
  static std::int64_t position();
  // Copies what the device captured since the last call into the clip. An attached
  // AudioEngine calls it every frame.
  static void pump();
};

}  // namespace orbitone
