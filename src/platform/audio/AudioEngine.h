#pragma once
// The mixer: OpenAL Soft's loopback device renders the listener's mix in blocks. With a sound
// device an SDL2 audio callback pulls the blocks on the audio thread; headless (and in tests)
// the frame loop pulls exactly one frame's worth per step. Every block goes to every tap.
// Whatever the device, the mix never reaches full scale: OpenAL Soft's output limiter holds it
// at 0 dBFS and a fixed trim after it leaves headroom, so peaks stay at or under -0.3 dBFS.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Runtime.h"

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace orbitone {

class AudioSource;
class AudioListener;
class TruePeakLimiter;

class AudioEngine;

// What adding a tap hands back: the tap receives every mixed block until this handle is reset
// or goes out of scope. Once reset returns the tap is not running and never runs again; the
// handle may outlive its engine.
class [[nodiscard]] AudioTap {
 public:
  AudioTap() = default;
  ~AudioTap() { reset(); }
  AudioTap(AudioTap&& other) noexcept;
  AudioTap& operator=(AudioTap&& other) noexcept;
  AudioTap(const AudioTap&) = delete;
  AudioTap& operator=(const AudioTap&) = delete;

  void reset();
  // False when the engine had no free tap slot, or after reset.
  bool active() const { return id_ != 0; }

 private:
  friend class AudioEngine;
  AudioTap(std::weak_ptr<AudioEngine> engine, std::uint64_t id)
      : engine_(std::move(engine)), id_(id) {}

  std::weak_ptr<AudioEngine> engine_;
  std::uint64_t id_ = 0;
};

class AudioEngine : public std::enable_shared_from_this<AudioEngine> {
 public:
  enum class Device { Headless, SoundCard };
  struct Options {
    int sampleRate = 48000;
    int channels = 2;  // 1 mono, 2 stereo
    bool hrtf = true;  // binaural rendering; only for stereo output
    Device device = Device::Headless;
  };
  // Receives every rendered block: interleaved float frames. With a sound device it runs on the
  // audio thread, so it must neither lock nor allocate.
  using Tap = std::function<void(const float* interleaved, int frames, int channels)>;
  using TapId = std::uint64_t;
  static constexpr int kMaxTaps = 16;
  static constexpr int kBlockFrames = 1024;
  // The fixed trim after the mixer's limiter, and the highest peak the output may have.
  static constexpr float kOutputTrimDb = -0.4f;
  static constexpr float kOutputPeakDb = -0.3f;

  // Fails (nullptr) only if OpenAL cannot give a loopback device; a missing sound card falls
  // back to headless with a warning.
  static std::shared_ptr<AudioEngine> create(const Options& options);
  static std::shared_ptr<AudioEngine> create() { return create(Options{}); }

  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  int sampleRate() const { return options_.sampleRate; }
  // The speaker mode as a channel count: 1 mono, 2 stereo.
  int speakerMode() const { return options_.channels; }
  int channels() const { return options_.channels; }
  bool hrtfEnabled() const { return hrtfActive_; }
  bool usesSoundCard() const { return soundCardOpen_; }

  // Renders `frames` frames into `interleaved` and hands them to the taps.
  void render(float* interleaved, int frames);
  // Renders dt seconds (dt x rate frames, the fractional remainder carried to the next call).
  // Does nothing while a sound device pulls the audio itself.
  void pullForFrame(double dt);

  AudioTap addTap(Tap tap);

  // A limiter every block goes through after the mixer's own, before the taps and the sound
  // card (a render's loudness stage); nullptr removes it. Returns once the audio thread no
  // longer uses the one before. The caller keeps it alive until it is removed.
  void setOutputLimiter(TruePeakLimiter* limiter);
  bool outputLimiterActive() const { return mixerLimiterOn_; }

  // Makes this the mixer of `runtime`: sources, listeners and reverbs created in it from now on
  // join this engine. Each frame of `runtime` (at the end of the frame) they take their
  // objects' poses and, headless, one frame's worth of audio is rendered. Attaching again moves
  // the engine to another runtime; the old runtime's hook turns into a no-op.
  void attach(Runtime& runtime);
  void detach();
  // Copies the listener's and every source's object pose into the mixer.
  void syncFromObjects();

  // Where the listener stands, in screen coordinates (origin facing +Z until one exists).
  glm::vec3 listenerPosition() const { return listenerPosition_; }
  glm::vec3 listenerForward() const { return listenerForward_; }
  AudioListener* listener() const { return listener_; }

  // Makes this engine's context the one OpenAL calls act on.
  void use() const;

  // Bookkeeping for sources and listeners (main thread).
  void addSource(AudioSource* source);
  void removeSource(AudioSource* source);
  void setListener(AudioListener* listener);
  void clearListener(AudioListener* listener);
  // Every source stops sending to `slot` (before the slot is deleted).
  void forgetEffectSlot(unsigned slot);

 private:
  friend class AudioTap;
  void removeTap(TapId id);

  struct TapSlot {
    std::atomic<bool> active{false};
    TapId id = 0;
    Tap fn;
  };

  explicit AudioEngine(const Options& options);
  bool open();
  void openSoundCard();
  void closeSoundCard();
  void deliverToTaps(const float* interleaved, int frames);
  void finishBlock(float* interleaved, int frames);
  void waitForAudioThreadPass();
  static void soundCardCallback(void* user, std::uint8_t* stream, int length);

  Options options_;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  bool hrtfActive_ = false;
  bool mixerLimiterOn_ = false;
  std::atomic<TruePeakLimiter*> outputLimiter_{nullptr};
  bool soundCardOpen_ = false;
  std::uint32_t sdlDevice_ = 0;
  std::atomic<std::uint64_t> audioThreadPasses_{0};
  std::atomic<bool> inAudioCallback_{false};

  std::array<TapSlot, kMaxTaps> taps_;
  TapId nextTapId_ = 1;

  std::vector<float> blockBuffer_;
  double frameRemainder_ = 0.0;

  std::vector<AudioSource*> sources_;
  AudioListener* listener_ = nullptr;
  glm::vec3 listenerPosition_{0.0f};
  glm::vec3 listenerForward_{0.0f, 0.0f, 1.0f};

  FrameHook frameHook_;
};

}  // namespace orbitone
