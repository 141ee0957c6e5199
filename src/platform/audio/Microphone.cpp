/*
 * Records a capture device into a mono clip, either once through or round and round. start makes
 * the clip and opens the device, pump drains the device into the clip at position_, and end drops
 * the device but keeps the clip and the position.
 */
#include "platform/audio/Microphone.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace orbitone {

void Microphone::setDeviceFactory(CaptureDeviceFactory factory) {
  factory_ = std::move(factory);
}

ClipRef Microphone::start(bool loop, int lengthSeconds, int frequency) {
  end();
  frequency = frequency > 0 ? frequency : 44100;
  // Multiplied in 64 bits to avoid int overflow. At least one frame is needed: with an empty
  // looping clip, pump would copy nothing and never advance.
  const std::int64_t frames = std::max<std::int64_t>(1, std::int64_t{lengthSeconds} * frequency);
  clip_ = std::make_shared<AudioClip>("Microphone", 1, frequency,
                                      std::vector<float>(static_cast<std::size_t>(frames), 0.0f));
  loop_ = loop;
  position_ = 0;
  device_ = factory_ ? factory_() : makeSystemCaptureDevice();
  const std::string error = device_ ? device_->open(frequency) : "no capture device";
  if (!error.empty()) {
    logWarning("Microphone unavailable: ", error);
    device_.reset();
    return clip_;
  }
  running_ = true;
  return clip_;
}

void Microphone::end() {
  if (device_) device_->close();
  device_.reset();
  running_ = false;
}

std::int64_t Microphone::position() {
  pump();
  return position_;
}

void Microphone::pump() {
  if (!running_ || !device_ || !clip_) return;
  auto& samples = clip_->mutableInterleaved();
  const auto frames = static_cast<std::int64_t>(samples.size());
  for (;;) {
    const int got = device_->read(scratch_.data(), static_cast<int>(scratch_.size()));
    // Nothing more to take ends the drain, so this loop is left without waiting.
    if (got <= 0) return;
    for (int i = 0; i < got;) {
      if (position_ >= frames) {
        if (!loop_) {
          end();
          return;
        }
        position_ = 0;
      }
      // Copies up to the end of the clip at most. With 10 frames, position 8 and 5 captured, it
      // copies 2, wraps, then copies 3 and stops at position 3.
      const auto n = static_cast<int>(std::min<std::int64_t>(got - i, frames - position_));
      std::copy_n(scratch_.data() + i, n, samples.data() + position_);
      clip_->markWritten(position_, position_ + n);
      position_ += n;
      i += n;
    }
    if (!loop_ && position_ >= frames) {
      end();
      return;
    }
    // Wrapping here keeps position() below the clip's length while looping.
    if (loop_ && position_ >= frames) position_ = 0;
  }
}

}  // namespace orbitone
