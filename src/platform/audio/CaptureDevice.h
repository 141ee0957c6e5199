#pragma once
// Where microphone samples come from. The real one is SDL2's default capture device; tests
// inject their own.
#include <functional>
#include <memory>
#include <string>

namespace orbitone {

class CaptureDevice {
 public:
  virtual ~CaptureDevice() = default;
  // Starts capturing mono float samples at `frequency`; returns an error text, empty when fine
  // (no device, permission refused...).
  virtual std::string open(int frequency) = 0;
  // Copies up to `maxFrames` captured samples into `out` without waiting; returns how many.
  virtual int read(float* out, int maxFrames) = 0;
  virtual void close() = 0;
};

using CaptureDeviceFactory = std::function<std::unique_ptr<CaptureDevice>()>;

std::unique_ptr<CaptureDevice> makeSystemCaptureDevice();

}  // namespace orbitone
