/*
 * Turns the state of sources and the listener into mixed float blocks and passes each block on to
 * limiter, taps and output. Two paths pull audio: the SDL callback once a device is open, or the
 * end-of-frame hook, which first copies object poses into OpenAL and then renders. Both end in the
 * same steps: render, trim and clamp, optional limiter, taps. The sound thread shares the limiter
 * pointer and the tap slots with the main thread; a change is made through an atomic store and
 * then waits for a running callback to finish. The source list and the listener stay with the main
 * thread.
 */
#include "platform/audio/AudioEngine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Microphone.h"
#include "platform/audio/TruePeakLimiter.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace orbitone {

namespace {

// Set only on the thread that is inside the callback, so a wait started from there returns at once
// instead of waiting for itself.
thread_local bool tInAudioCallback = false;

// As linear factors, -0.4 dB is about 0.955 and -0.3 dB about 0.966. A mixer peak of 1.01 is
// trimmed to about 0.965 and passes; 1.02 would give 0.974 and is clamped to 0.966.
const float kOutputTrim = std::pow(10.0f, AudioEngine::kOutputTrimDb / 20.0f);
const float kOutputPeak = std::pow(10.0f, AudioEngine::kOutputPeakDb / 20.0f);

// OpenAL is right-handed with -Z forward; the screen is left-handed with +Z forward.
void setListenerPose(glm::vec3 position, glm::vec3 forward, glm::vec3 up) {
  // Negating z on all three vectors changes handedness: forward (0, 0, 1) becomes (0, 0, -1).
  // Positions and directions must be flipped alike, or sounds ahead would be heard from behind.
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
  const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace

// The engine has to be owned by a shared_ptr, because attach and addTap obtain pointers to it from
// itself. If open fails halfway, the destructor releases whatever was already made.
std::shared_ptr<AudioEngine> AudioEngine::create(const Options& options) {
  std::shared_ptr<AudioEngine> engine(new AudioEngine(options));
  if (!engine->open()) return nullptr;
  return engine;
}

AudioEngine::AudioEngine(const Options& options) : options_(options) {
  // Any channel count other than 1 becomes stereo, so the rest of the class deals with two layouts
  // only.
  options_.channels = options_.channels == 1 ? 1 : 2;
  if (options_.sampleRate <= 0) options_.sampleRate = 48000;
  blockBuffer_.resize(static_cast<std::size_t>(kBlockFrames) * options_.channels);
  sources_.reserve(64);
}

AudioEngine::~AudioEngine() {
  // Teardown runs from the users to what they use: the hook captures this engine, and the callback
  // renders from the device, so both stop before the context and then the device go.
  frameHook_.reset();
  closeSoundCard();
  if (context_) {
    // Another engine's context may be the current one, and that one is left in place.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

bool AudioEngine::open() {
  device_ = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!device_) {
    logError("Audio: no OpenAL loopback device");
    return false;
  }
  const ALCint channelFormat = options_.channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
  if (!alcIsRenderFormatSupportedSOFT(device_, options_.sampleRate, channelFormat,
                                      ALC_FLOAT_SOFT)) {
    logError("Audio: render format ", options_.sampleRate, " Hz x ", options_.channels,
             " not supported");
    return false;
  }
  const bool wantHrtf = options_.hrtf && options_.channels == 2;
  // The loopback device only learns its format from these attributes.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, channelFormat, ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT, ALC_FREQUENCY, options_.sampleRate, ALC_HRTF_SOFT,
                               wantHrtf ? ALC_TRUE : ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, 2,
                               // A float device is not limited unless asked: a hot master
                               // through a reverb would otherwise pass full scale.
                               ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
  context_ = alcCreateContext(device_, attributes);
  if (!context_) {
    logError("Audio: cannot create the mixer context");
    return false;
  }
  use();
  ALCint hrtfStatus = ALC_FALSE;
  // The attributes are only requests, so what the device granted is read back.
  alcGetIntegerv(device_, ALC_HRTF_SOFT, 1, &hrtfStatus);
  hrtfActive_ = hrtfStatus == ALC_TRUE;
  ALCint limiterStatus = ALC_FALSE;
  alcGetIntegerv(device_, ALC_OUTPUT_LIMITER_SOFT, 1, &limiterStatus);
  mixerLimiterOn_ = limiterStatus == ALC_TRUE;
  if (!mixerLimiterOn_) logWarning("Audio: the mixer's output limiter is unavailable");
  if (wantHrtf && !hrtfActive_) logWarning("Audio: binaural rendering unavailable");
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // Opened last, since the callback can start at once and needs a finished context. A failure here
  // does not fail open; the frame loop then pulls the audio.
  if (options_.device == Device::SoundCard) openSoundCard();
  return true;
}

void AudioEngine::openSoundCard() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logWarning("Audio: no sound device (", SDL_GetError(), "); rendering from the frame loop");
    return;
  }
  SDL_AudioSpec want{};
  want.freq = options_.sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(options_.channels);
  want.samples = kBlockFrames;
  want.callback = &AudioEngine::soundCardCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // With no changes allowed, SDL converts for the hardware itself, and the callback gets exactly
  // the rate, format and channels asked for.
  sdlDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (sdlDevice_ == 0) {
    logWarning("Audio: no sound device (", SDL_GetError(), "); rendering from the frame loop");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // Set before playback starts, so that waits already take the callback into account when it first
  // runs.
  soundCardOpen_ = true;
  SDL_PauseAudioDevice(sdlDevice_, 0);
}

void AudioEngine::closeSoundCard() {
  if (!soundCardOpen_) return;
  SDL_CloseAudioDevice(sdlDevice_);  // returns once the callback has finished
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  soundCardOpen_ = false;
  sdlDevice_ = 0;
}

void AudioEngine::soundCardCallback(void* user, std::uint8_t* stream, int length) {
  auto* engine = static_cast<AudioEngine*>(user);
  tInAudioCallback = true;
  // Raised before the limiter and tap slots are read. A thread that changes one of them and then
  // checks this flag either sees the callback running or knows that the next pass reads the new
  // value.
  engine->inAudioCallback_.store(true);
  // The length is in bytes: 8192 bytes of stereo float are 8192 / 8 = 1024 frames.
  const int frames = length / static_cast<int>(sizeof(float) * engine->options_.channels);
  auto* samples = reinterpret_cast<float*>(stream);
  alcRenderSamplesSOFT(engine->device_, samples, frames);
  engine->finishBlock(samples, frames);
  engine->deliverToTaps(samples, frames);
  engine->audioThreadPasses_.fetch_add(1);
  engine->inAudioCallback_.store(false);
  tInAudioCallback = false;
}

void AudioEngine::use() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void AudioEngine::render(float* interleaved, int frames) {
  if (frames <= 0) return;
  alcRenderSamplesSOFT(device_, interleaved, frames);
  finishBlock(interleaved, frames);
  deliverToTaps(interleaved, frames);
}

// The mixer's limiter holds the sound at full scale and can overshoot by a hair while its gain
// comes down; the trim takes it under, and the clamp makes sure of the last few hundredths.
void AudioEngine::finishBlock(float* interleaved, int frames) {
  const std::size_t count = static_cast<std::size_t>(frames) * options_.channels;
  for (std::size_t i = 0; i < count; ++i)
    interleaved[i] = std::clamp(interleaved[i] * kOutputTrim, -kOutputPeak, kOutputPeak);
  if (TruePeakLimiter* limiter = outputLimiter_.load()) limiter->process(interleaved, frames);
}

// A limiter with the wrong channel count is refused and the current one stays in use. The pointer
// is swapped before the wait, so a later block cannot pick up the old one.
void AudioEngine::setOutputLimiter(TruePeakLimiter* limiter) {
  if (limiter && limiter->channels() != options_.channels) {
    logError("Audio: a ", limiter->channels(), "-channel limiter on a ", options_.channels,
             "-channel mix");
    return;
  }
  outputLimiter_.store(limiter);
  waitForAudioThreadPass();
}

void AudioEngine::pullForFrame(double dt) {
  // Written as a negated comparison so that a NaN is turned away along with zero and negative
  // steps.
  if (soundCardOpen_ || !(dt > 0.0)) return;
  const double exact = dt * options_.sampleRate + frameRemainder_;
  auto remaining = static_cast<std::int64_t>(std::floor(exact));
  // Keeps the sample count exact over time. At 44100 Hz a step of 1/32 s is 1378.125 frames: 1378
  // are rendered, as blocks of 1024 and 354, and 0.125 is carried, so the eighth such step renders
  // 1379.
  frameRemainder_ = exact - static_cast<double>(remaining);
  while (remaining > 0) {
    const int block = static_cast<int>(std::min<std::int64_t>(remaining, kBlockFrames));
    // A frame may render seconds at once (a stepped clock): streamed songs refill between
    // blocks so they never run dry, as a whole clip never does.
    for (AudioSource* source : sources_) source->refillStream();
    render(blockBuffer_.data(), block);
    remaining -= block;
  }
}

void AudioEngine::deliverToTaps(const float* interleaved, int frames) {
  for (auto& slot : taps_)
    if (slot.active.load()) slot.fn(interleaved, frames, options_.channels);
}

// Callers must make their atomic change first and call this afterwards. Without a sound device
// rendering happens on the caller's side, and there is nothing to wait for.
void AudioEngine::waitForAudioThreadPass() {
  if (!soundCardOpen_ || tInAudioCallback) return;
  while (inAudioCallback_.load()) std::this_thread::yield();
}

AudioTap::AudioTap(AudioTap&& other) noexcept
    : engine_(std::move(other.engine_)), id_(std::exchange(other.id_, 0)) {}

AudioTap& AudioTap::operator=(AudioTap&& other) noexcept {
  if (this != &other) {
    // The tap held so far is removed before its engine and id are overwritten, otherwise nothing
    // could remove it later.
    reset();
    engine_ = std::move(other.engine_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void AudioTap::reset() {
  if (id_ != 0)
    if (auto engine = engine_.lock()) engine->removeTap(id_);
  id_ = 0;
  engine_.reset();
}

AudioTap AudioEngine::addTap(Tap tap) {
  for (auto& slot : taps_) {
    if (slot.active.load()) continue;
    // A callback that saw this slot active before its removal may still be running the old
    // function, which the next line replaces.
    waitForAudioThreadPass();
    slot.fn = std::move(tap);
    slot.id = nextTapId_++;
    // Activated last, so the audio thread cannot call a function that is only half assigned.
    slot.active.store(true);
    return AudioTap(weak_from_this(), slot.id);
  }
  logError("Audio: too many taps (", kMaxTaps, ")");
  return {};
}

void AudioEngine::removeTap(TapId id) {
  if (id == 0) return;
  for (auto& slot : taps_) {
    // Ids count up and are not reused, so an old id cannot hit a newer tap in the same slot.
    if (slot.id != id || !slot.active.load()) continue;
    slot.active.store(false);
    // The function is released when the slot is reused, never while it may be running.
    waitForAudioThreadPass();
    return;
  }
}

void AudioEngine::attach(Runtime& runtime) {
  runtime.setAudioEngine(shared_from_this());
  Runtime* attached = &runtime;
  // Replacing the handle takes the hook off the runtime attached before.
  frameHook_ = runtime.addHook(FramePhase::EndOfFrame, [this, attached] {
    // Poses go in before rendering, so the audio of this frame is heard from where things stand
    // now.
    syncFromObjects();
    pullForFrame(attached->clock().rawDeltaTime());
  });
}

void AudioEngine::detach() {
  frameHook_.reset();
}

void AudioEngine::syncFromObjects() {
  // The OpenAL calls below act on the current context, which may belong to another engine.
  use();
  if (listener_) {
    const SceneObject& object = listener_->object();
    listenerPosition_ = object.position();
    listenerForward_ = object.forward();
    setListenerPose(listenerPosition_, listenerForward_, object.up());
  }
  for (AudioSource* source : sources_) source->syncToMixer(*this);
}

void AudioEngine::addSource(AudioSource* source) {
  // Adding a source twice keeps one entry, so it is synced and refilled once per pass.
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
    sources_.push_back(source);
}

void AudioEngine::removeSource(AudioSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioEngine::setListener(AudioListener* listener) {
  // A null listener leaves the last pose in the mixer; clearListener is what puts it back to the
  // origin.
  listener_ = listener;
  syncFromObjects();
}

void AudioEngine::forgetEffectSlot(unsigned slot) {
  for (AudioSource* source : sources_) source->dropEffectSlot(slot);
}

void AudioEngine::clearListener(AudioListener* listener) {
  // A listener that has already been replaced must not reset the pose of its successor.
  if (listener_ != listener) return;
  listener_ = nullptr;
  listenerPosition_ = glm::vec3(0.0f);
  listenerForward_ = glm::vec3(0.0f, 0.0f, 1.0f);
  use();
  setListenerPose(listenerPosition_, listenerForward_, glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace orbitone
