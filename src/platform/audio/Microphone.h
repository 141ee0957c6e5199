#pragma once
// The default microphone recorded into a clip (mono, looping or not) with a write position.
// Captured samples are copied into the clip once per frame, and whenever position() is asked;
// nothing here ever waits for the device. Without a device (or without permission) a warning
// is logged and the clip stays silent with its write position at 0. Whoever plays the
// microphone owns one and pumps it once a frame (MicInput); there is no process-wide one.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/CaptureDevice.h"

namespace orbitone {

class Microphone {
 public:
  Microphone() = default;
  ~Microphone() { end(); }
  Microphone(const Microphone&) = delete;
  Microphone& operator=(const Microphone&) = delete;

  // Replaces where devices come from (tests); an empty factory restores the system's.
  void setDeviceFactory(CaptureDeviceFactory factory);

  // Starts recording into a new clip of `lengthSeconds` at `frequency` Hz; a recording already
  // running ends first. The clip is returned even when no device could be opened.
  ClipRef start(bool loop, int lengthSeconds, int frequency);
  void end();
  bool isRecording() const { return running_; }
  // Frames written into the clip so far (wrapping at its length when looping).
  std::int64_t position();
  // Copies what the device captured since the last call into the clip: once a frame.
  void pump();

 private:
  CaptureDeviceFactory factory_;
  std::unique_ptr<CaptureDevice> device_;
  ClipRef clip_;
  bool loop_ = false;
  bool running_ = false;
  std::int64_t position_ = 0;
  std::vector<float> scratch_ = std::vector<float>(4096);
};

}  // namespace orbitone
