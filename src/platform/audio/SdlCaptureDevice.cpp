/*
 * Supplies the system's default capture device through SDL, as mono floats in native byte order.
 * open() brings up the audio subsystem and starts capture, read() takes what is queued without
 * waiting, and close() undoes whichever steps succeeded.
 */
#include <SDL2/SDL.h>

#include "platform/audio/CaptureDevice.h"

namespace orbitone {

namespace {

// SDL queues captured audio itself; reading dequeues what has arrived so far.
class SdlCaptureDevice : public CaptureDevice {
 public:
  ~SdlCaptureDevice() override { close(); }

  std::string open(int frequency) override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    subsystemUp_ = true;
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // The final 0 allows no deviation from `want`, so SDL converts if the hardware differs.
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (device_ == 0) {
      std::string error = SDL_GetError();
      close();
      return error.empty() ? "no capture device" : error;
    }
    // SDL opens devices paused; nothing is captured before this call.
    SDL_PauseAudioDevice(device_, 0);
    return {};
  }

  int read(float* out, int maxFrames) override {
    if (device_ == 0 || maxFrames <= 0) return 0;
    const Uint32 bytes =
        SDL_DequeueAudio(device_, out, static_cast<Uint32>(maxFrames) * sizeof(float));
    return static_cast<int>(bytes / sizeof(float));
  }

  // Each part is cleared once released, so a repeated call, such as the destructor's, does
  // nothing.
  void close() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
  }

 private:
  SDL_AudioDeviceID device_ = 0;
  bool subsystemUp_ = false;
};

}  // namespace

std::unique_ptr<CaptureDevice> makeSystemCaptureDevice() {
  return std::make_unique<SdlCaptureDevice>();
}

}  // namespace orbitone
