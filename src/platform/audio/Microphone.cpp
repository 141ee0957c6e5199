/*
 * Keeps one recording for the whole program, a device and the clip it fills, behind static calls.
 * start() makes a new clip and opens a device, pump() drains what the device has ready into the
 * clip, and end() closes the device but leaves the clip and the position readable. The shared
 * state has no lock, so the calls belong on one thread.
 */
#include "platform/audio/Microphone.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace orbitone {

namespace {

struct Recording {
  CaptureDeviceFactory factory;
  std::unique_ptr<CaptureDevice> device;
  ClipRef clip;
  bool loop = false;
  bool running = false;
  std::int64_t position = 0;
  std::vector<float> scratch = std::vector<float>(4096);
};

Recording& recording() {
  static Recording state;
  return state;
}

}  // namespace

void Microphone::setDeviceFactory(CaptureDeviceFactory factory) {
  recording().factory = std::move(factory);
}

ClipRef Microphone::start(bool loop, int lengthSeconds, int frequency) {
  end();
  Recording& r = recording();
  frequency = frequency > 0 ? frequency : 44100;
  // Widened to 64 bits before multiplying, so a long clip cannot overflow int. At least one frame
  // is kept because a looping pump() could not advance through an empty clip.
  const std::int64_t frames = std::max<std::int64_t>(1, std::int64_t{lengthSeconds} * frequency);
  r.clip = std::make_shared<AudioClip>("Microphone", 1, frequency,
                                       std::vector<float>(static_cast<std::size_t>(frames), 0.0f));
  r.loop = loop;
  r.position = 0;
  r.device = r.factory ? r.factory() : makeSystemCaptureDevice();
  const std::string error = r.device ? r.device->open(frequency) : "no capture device";
  if (!error.empty()) {
    logWarning("Microphone unavailable: ", error);
    r.device.reset();
    return r.clip;
  }
  r.running = true;
  return r.clip;
}

void Microphone::end() {
  Recording& r = recording();
  if (r.device) r.device->close();
  r.device.reset();
  r.running = false;
}

bool Microphone::isRecording() {
  return recording().running;
}

std::int64_t Microphone::position() {
  pump();
  return recording().position;
}

void Microphone::pump() {
  Recording& r = recording();
  if (!r.running || !r.device || !r.clip) return;
  auto& samples = r.clip->mutableInterleaved();
  const auto frames = static_cast<std::int64_t>(samples.size());
  for (;;) {
    const int got = r.device->read(r.scratch.data(), static_cast<int>(r.scratch.size()));
    if (got <= 0) return;
    // One read may cross the clip's end, so it is copied in runs. With 1000 frames, position 900
    // and 300 samples read, a looping clip takes 100 at 900 and 200 at 0; otherwise recording ends
    // after the first 100.
    for (int i = 0; i < got;) {
      if (r.position >= frames) {
        if (!r.loop) {
          end();
          return;
        }
        r.position = 0;
      }
      const auto n = static_cast<int>(std::min<std::int64_t>(got - i, frames - r.position));
      std::copy_n(r.scratch.data() + i, n, samples.data() + r.position);
      r.clip->markWritten(r.position, r.position + n);
      r.position += n;
      i += n;
    }
    if (!r.loop && r.position >= frames) {
      end();
      return;
    }
    if (r.loop && r.position >= frames) r.position = 0;
  }
}

}  // namespace orbitone
