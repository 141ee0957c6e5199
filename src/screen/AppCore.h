#pragma once
// The app's parts, made in one order and let go in the reverse: the mixer, the renderer, the
// runtime (through which components reach the mixer and the renderer), input, the control
// registry and the screen. The window, headless runs and the render command each make one.
#include <memory>

#include "platform/audio/AudioEngine.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "screen/Screen.h"

namespace orbitone {

class CpuRenderer;
class GraphicsContext;
class Renderer;

class AppCore {
 public:
  struct Options {
    FrameClock::Mode clock = FrameClock::Mode::Stepped;
    AudioEngine::Options audio;  // Device::SoundCard for a window
    // What the renderer draws through; it must outlive the core. Without one, snapshots and
    // recordings take no pictures.
    GraphicsContext* graphics = nullptr;
    // Recordings draw their pictures on the CPU (offline renders: no GPU needed, and several
    // times faster than a software GL rasteriser).
    bool cpuPictures = false;
    ScreenConfig screen = defaultScreenConfig();
  };

  explicit AppCore(const Options& options);
  ~AppCore();
  AppCore(const AppCore&) = delete;
  AppCore& operator=(const AppCore&) = delete;

  // Null when no mixer could be opened: the screen then runs silently (the log says so, and
  // the window shows it).
  AudioEngine* audio() const { return engine_.get(); }
  Renderer* renderer() const { return renderer_.get(); }
  Runtime& runtime() { return runtime_; }
  Input& input() { return input_; }
  ControlRegistry& registry() { return registry_; }
  ScreenParts& screen() { return screen_; }

  // The words the log and the window use for a run without sound.
  static constexpr const char* kSilentNotice =
      "No sound: the audio mixer could not be opened, so the player runs silently";

 private:
  ScreenParts attachAndBuild(const ScreenConfig& config);

  GraphicsContext* graphics_;
  std::shared_ptr<AudioEngine> engine_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<CpuRenderer> cpuRenderer_;
  Runtime runtime_;
  Input input_;
  ControlRegistry registry_;
  ScreenParts screen_;
};

}  // namespace orbitone
