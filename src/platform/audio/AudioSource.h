#pragma once
// A source of sound on an object of the screen: plays a clip, takes its object's position and
// orientation every frame, and reports the spectrum of what it plays.
//
// Spatial blend mixes two voices of the same clip that play in lock step: a plain one (stereo
// as recorded, not positioned) and a positional one. Spread widens the positional voice from a
// point (0 degrees) to all around the listener (360).
#include <array>
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SpectrumSource.h"
#include "platform/core/Component.h"

namespace orbitone {

class AudioEngine;
class SpectrumAnalyzer;
class StreamedVoiceQueue;

class AudioSource : public Component, public SpectrumSource {
 public:
  AudioSource();
  ~AudioSource() override;

  // Stops playback. A streamed clip is decoded ahead as it plays, into buffers queued on both
  // voices; a clip in memory goes to the mixer whole.
  void setClip(ClipRef clip);
  const ClipRef& clip() const { return clip_; }
  bool hasClip() const override { return clip_ != nullptr; }
  const void* clipIdentity() const override { return clip_.get(); }

  // Gapless hand-over: `next` plays right after the current clip's last sample, in the same
  // mix, as one stream. Only between whole (not streamed) clips of the same channels and rate,
  // on a source that is not looping and has not yet ended; false otherwise (the caller then
  // starts the next clip as usual). A later play, stop, seek past the end, loop or clip change
  // drops it. Another queueNext replaces nothing: one clip waits at a time.
  bool queueNext(ClipRef next);
  bool hasQueuedClip() const { return next_ != nullptr; }
  // Takes the queued clip back: the current clip plays on, from the same sample, and ends alone.
  // If the mix has already crossed into the queued clip (it is not yet followed), the current
  // clip has ended and nothing plays, as if nothing had been queued.
  void takeBackQueuedClip();
  // Once the queued clip has started playing it becomes the clip (time() counts from its
  // start); true on the call that hands it over. Call once a frame, before reading time().
  bool followQueuedClip();

  // From the start, or from a position set while stopped.
  void play();
  void pause();
  void resume();  // only continues a paused source
  void stop();
  bool isPlaying() const;
  bool isPaused() const;

  // Play position in seconds. After a non-looping clip has played to its end this reads the
  // clip's length until the source is played, stopped or seeked again; stopped reads 0.
  float time() const;
  // Seeking at or past the end of a non-looping clip leaves the source ended.
  void setTime(float seconds);

  float volume() const { return volume_; }
  void setVolume(float volume);  // kept within 0..1
  float pitch() const { return pitch_; }
  void setPitch(float pitch);  // negative plays as 0 (stalled)
  bool loop() const { return loop_; }
  void setLoop(bool loop);  // true drops a queued clip
  float spatialBlend() const { return spatialBlend_; }
  void setSpatialBlend(float blend);  // 0 plain, 1 fully positional
  float spread() const { return spread_; }
  void setSpread(float degrees);  // 0..360
  bool bypassEffects() const { return bypassEffects_; }
  void setBypassEffects(bool bypass);
  // Distance attenuation of the positional voice: full level within `minDistance`, falling as
  // minDistance / distance up to `maxDistance`.
  float minDistance() const { return minDistance_; }
  void setMinDistance(float distance);
  float maxDistance() const { return maxDistance_; }
  void setMaxDistance(float distance);

  // The last 1024 samples of `channel` as played at the output rate, times the volume, as
  // `count` (512) magnitudes. Zeros while paused or stopped. Computed once per channel and
  // frame: every analyser reading this source in a frame shares that spectrum (a change of
  // what plays, or how, computes it again).
  void readSpectrum(float* out, int count, int channel) override;
  // Offline (a mix the frame loop pulls, no sound card): the spectrum is taken of the 1024
  // samples centred on the moment the frame's picture stands for instead of the ones already
  // played: past the sound this frame is about to mix, and half of `pictureSeconds` on (a
  // picture is seen for that long, so it shows the sound of the middle of its time on screen).
  // A recording's pictures then match their sound. Off (0) by default: the analyser hears what
  // has played.
  double spectrumPictureSeconds() const { return spectrumPictureSeconds_; }
  void setSpectrumMatchesPictures(double pictureSeconds) {
    spectrumPictureSeconds_ = pictureSeconds;
    invalidateSpectra();
  }
  // Spectra computed so far (bookkeeping for tests and benchmarks).
  std::uint64_t spectrumTransforms() const { return spectrumTransforms_; }

  // Called by the engine once per frame: object pose, spread, gains and effect sends.
  void syncToMixer(const AudioEngine& engine);
  // Called by an offline mix between its blocks: tops up a streamed clip's queued sound,
  // waiting for the decode (an offline mix has no deadline).
  void refillStream();
  // Stops sending to an effect slot that is about to be deleted.
  void dropEffectSlot(unsigned slot);

  std::unique_ptr<Component> cloneForCopy() const override;
  const char* typeName() const override { return "AudioSource"; }

 protected:
  void onLoad() override;
  void onEnable() override;
  void onDisable() override;

 private:
  enum class Cursor { Idle, Active, Ended };

  // Makes the engine's context current; false for a silent source (no mixer).
  bool voiced() const;
  // A clip is in the mixer (whole or streamed).
  bool loaded() const { return buffer_ != 0 || stream_ != nullptr; }
  int alState() const;
  Cursor cursor() const;
  void applyGains();
  void applyStaticProperties();
  void fillSpectrumInput(float* block, int channel) const;
  void setSends(unsigned listenerSlot, unsigned ownSlot);
  // Puts the clip's own buffer alone on both voices (they are stopped).
  void attachWholeClip();
  // Forgets the queued clip; the voices must be stopped.
  void dropQueuedClip();
  void refreshWrittenSpans();
  void invalidateSpectra();

  struct SpectrumOfFrame {
    std::uint64_t frame = ~std::uint64_t{0};  // none yet
    std::array<float, 512> bins{};
  };

  std::shared_ptr<AudioEngine> engine_;
  unsigned plainVoice_ = 0;
  unsigned spatialVoice_ = 0;
  unsigned buffer_ = 0;
  ClipRef next_;             // queued to follow clip_ without a gap
  unsigned nextBuffer_ = 0;  // its buffer, queued on both voices after buffer_
  std::unique_ptr<StreamedVoiceQueue> stream_;
  ClipRef clip_;
  std::unique_ptr<SpectrumAnalyzer> analyzer_;
  std::array<SpectrumOfFrame, 2> spectra_;  // left, right
  std::uint64_t spectrumTransforms_ = 0;
  double spectrumPictureSeconds_ = 0.0;

  mutable Cursor cursor_ = Cursor::Idle;
  float pendingTime_ = 0.0f;
  bool resumeOnEnable_ = false;

  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  float spatialBlend_ = 0.0f;
  float spread_ = 0.0f;
  bool bypassEffects_ = false;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  float directivityGain_ = 1.0f;
  unsigned sendSlots_[2] = {0, 0};
  std::uint64_t uploadedRevision_ = 0;  // the listener's reverb, this object's reverb
};

}  // namespace orbitone
