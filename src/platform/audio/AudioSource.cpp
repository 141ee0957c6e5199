/*
 * Plays a clip through two OpenAL voices that carry the same sound in step: a plain one straight
 * to the speakers and a spatial one at the object's position, with the spatial blend sharing the
 * volume between them. A clip held in memory is uploaded to one buffer, and a second clip can be
 * queued behind it for a gapless change; a streamed clip is left to StreamedVoiceQueue. The
 * control methods record where playback stands in cursor_ and pendingTime_, and syncToMixer()
 * brings the voices up to date with the scene. AL calls act on the current context, so they come
 * after engine_->use(), usually by way of voiced(). Without an engine the setters just store their
 * values until onLoad() applies them.
 */
#include "platform/audio/AudioSource.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/ReverbFilter.h"
#include "platform/audio/SpatialAudioSettings.h"
#include "platform/audio/SpectrumAnalyzer.h"
#include "platform/audio/StreamedVoiceQueue.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace orbitone {

namespace {

// OpenAL widens a source of radius r at distance d to 2 asin(r / d) when d > r, and from
// 180 towards 360 degrees as d / r goes from 1 to 0. This inverts that for a wanted spread.
float radiusForSpread(float spreadDegrees, float distance) {
  if (spreadDegrees <= 0.0f) return 0.0f;
  // A source right at the listener would otherwise get radius 0 and lose its spread.
  const float d = std::max(distance, 1e-3f);
  const float spread = spreadDegrees * std::numbers::pi_v<float> / 180.0f;
  // For 90 degrees at distance 2 the radius is 2 sin(45°), about 1.41; for 270 degrees the last
  // line gives 2π / 0.5π, which is 4. At 180 degrees the radius equals the distance.
  if (spreadDegrees < 180.0f) return d * std::sin(spread * 0.5f);
  // The divisor below reaches zero at 360 degrees, so a huge radius stands in for an endless one.
  if (spreadDegrees >= 359.999f) return d * 1e6f;
  return d * std::numbers::pi_v<float> / (2.0f * std::numbers::pi_v<float> - spread);
}

}  // namespace

AudioSource::AudioSource() = default;

void AudioSource::onLoad() {
  // The mixer of the runtime this source joined; without one (no mixer could be opened) the
  // source keeps its settings and stays silent.
  engine_ = runtime().audioEngine();
  if (!engine_) return;
  engine_->use();
  ALuint voices[2] = {0, 0};
  alGenSources(2, voices);
  plainVoice_ = voices[0];
  spatialVoice_ = voices[1];
  applyStaticProperties();
  applyGains();
  // What was set before the source joined (a copy's settings) reaches its voices now.
  if (ClipRef clip = std::move(clip_)) setClip(std::move(clip));
  engine_->addSource(this);
}

// More than a test: it also selects the engine for the AL calls that follow, so callers rely on it
// even when they know the source has voices.
bool AudioSource::voiced() const {
  if (!engine_) return false;
  engine_->use();
  return true;
}

AudioSource::~AudioSource() {
  if (!engine_) return;
  // The order matters. The mixer forgets the source first, the stream goes while the voices it was
  // given still exist, and the buffers go last because OpenAL refuses to delete one that a voice
  // still uses.
  engine_->removeSource(this);
  engine_->use();
  stream_.reset();
  const ALuint voices[2] = {plainVoice_, spatialVoice_};
  alSourceStopv(2, voices);
  alDeleteSources(2, voices);
  if (buffer_) alDeleteBuffers(1, &buffer_);
  if (nextBuffer_) alDeleteBuffers(1, &nextBuffer_);
}

void AudioSource::applyStaticProperties() {
  // The plain voice plays the clip's channels straight to the speakers.
  alSourcei(plainVoice_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(plainVoice_, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcei(plainVoice_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
  alSourcei(plainVoice_, AL_SOURCE_SPATIALIZE_SOFT, AL_FALSE);
  // No rolloff means distance never fades the plain voice.
  alSourcef(plainVoice_, AL_ROLLOFF_FACTOR, 0.0f);
  // OpenAL leaves stereo buffers unpositioned unless told otherwise.
  alSourcei(spatialVoice_, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
  // Values set before the voices existed reach OpenAL here, since the setters skip their AL calls
  // until then.
  alSourcef(spatialVoice_, AL_REFERENCE_DISTANCE, minDistance_);
  alSourcef(spatialVoice_, AL_MAX_DISTANCE, maxDistance_);
  for (ALuint voice : {plainVoice_, spatialVoice_}) {
    alSourcei(voice, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    alSourcef(voice, AL_PITCH, std::max(pitch_, 0.0f));
  }
}

// A linear crossfade: volume 0.8 with blend 0.25 gives the plain voice 0.6 and the spatial one
// 0.2, the latter scaled further by directivityGain_.
void AudioSource::applyGains() {
  alSourcef(plainVoice_, AL_GAIN, volume_ * (1.0f - spatialBlend_));
  alSourcef(spatialVoice_, AL_GAIN, volume_ * spatialBlend_ * directivityGain_);
}

// Everything tied to the old clip is torn down before the new one is stored. Without voices only
// the clip is kept, and onLoad() passes it through here again.
void AudioSource::setClip(ClipRef clip) {
  invalidateSpectra();
  const bool hasVoices = voiced();
  if (hasVoices) {
    const ALuint voices[2] = {plainVoice_, spatialVoice_};
    stream_.reset();
    alSourceStopv(2, voices);
    dropQueuedClip();
    // Detaches the buffer from both voices, as it cannot be deleted while either holds it.
    alSourcei(plainVoice_, AL_BUFFER, 0);
    alSourcei(spatialVoice_, AL_BUFFER, 0);
    // setLoop() does not touch the voices' own looping while a stream plays, so it is set again
    // from loop_.
    alSourcei(plainVoice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    alSourcei(spatialVoice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    if (buffer_) {
      alDeleteBuffers(1, &buffer_);
      buffer_ = 0;
    }
  }
  clip_ = std::move(clip);
  cursor_ = Cursor::Idle;
  pendingTime_ = 0.0f;
  resumeOnEnable_ = false;
  // An empty clip stays as clip_ but gets neither buffer nor stream.
  if (!hasVoices || !clip_ || clip_->frames() == 0 || clip_->frequency() <= 0) return;
  if (clip_->streamed()) {
    if (clip_->channels() != 1 && clip_->channels() != 2) {
      logWarning("Audio: clip ", clip_->name(), " cannot be played (", clip_->channels(),
                 " channels)");
      return;
    }
    stream_ = std::make_unique<StreamedVoiceQueue>(clip_, plainVoice_, spatialVoice_);
    return;
  }
  // OpenAL takes the size as an int. Stereo float at 48000 Hz uses 384000 bytes a second, so the
  // limit falls at about 93 minutes.
  const auto bytes = clip_->interleaved().size() * sizeof(float);
  if ((clip_->channels() != 1 && clip_->channels() != 2) || bytes > INT_MAX) {
    logWarning("Audio: clip ", clip_->name(), " cannot be played (", clip_->channels(),
               " channels, ", bytes, " bytes)");
    return;
  }
  alGenBuffers(1, &buffer_);
  alBufferData(buffer_, clip_->channels() == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32,
               clip_->interleaved().data(), static_cast<ALsizei>(bytes), clip_->frequency());
  attachWholeClip();
  // Remembers which state of the samples the buffer holds, so that refreshWrittenSpans() sends
  // only later writes.
  uploadedRevision_ = clip_->revision();
}

// Both voices must be stopped or rewound, because OpenAL rejects a change of AL_BUFFER on one that
// is playing or paused.
void AudioSource::attachWholeClip() {
  // Queued rather than attached, so that a following clip can join the same stream.
  for (ALuint voice : {plainVoice_, spatialVoice_}) {
    alSourcei(voice, AL_BUFFER, 0);
    alSourceQueueBuffers(voice, 1, &buffer_);
  }
}

// Call it with the voices stopped. Rebuilding the queue with the current buffer alone releases
// nextBuffer_ from both voices, and only then can it be deleted. next_ and nextBuffer_ are set and
// cleared together.
void AudioSource::dropQueuedClip() {
  if (!next_) return;
  next_.reset();
  if (buffer_) attachWholeClip();
  alDeleteBuffers(1, &nextBuffer_);
  nextBuffer_ = 0;
}

// Returns false whenever a gapless change is not possible, and the caller then has to start the
// clip itself. One clip can wait at a time, and it must match the current one in channels and rate
// because the buffers in a voice's queue share one format.
bool AudioSource::queueNext(ClipRef next) {
  if (!next || next_ || !voiced() || stream_ || !buffer_ || !clip_ || loop_) return false;
  if (next->streamed() || next->channels() != clip_->channels() ||
      next->frequency() != clip_->frequency() || next->frames() == 0)
    return false;
  // Only a playing or paused clip has an end still to come.
  if (cursor() != Cursor::Active) return false;
  const auto bytes = next->interleaved().size() * sizeof(float);
  if (bytes > INT_MAX) return false;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, next->channels() == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32,
               next->interleaved().data(), static_cast<ALsizei>(bytes), next->frequency());
  alSourceQueueBuffers(plainVoice_, 1, &buffer);
  alSourceQueueBuffers(spatialVoice_, 1, &buffer);
  next_ = std::move(next);
  nextBuffer_ = buffer;
  // The clip may have ended between the check and the queueing: then the next one would never
  // start, and the caller starts it as usual.
  if (alState() == AL_STOPPED) {
    dropQueuedClip();
    cursor_ = Cursor::Ended;
    return false;
  }
  return true;
}

void AudioSource::takeBackQueuedClip() {
  if (!next_ || !voiced()) return;
  invalidateSpectra();
  const ALuint voices[2] = {plainVoice_, spatialVoice_};
  const int state = alState();
  // A buffer waiting on a voice that plays cannot be unqueued: the voices are held, and restart
  // from the same sample with the current clip alone.
  if (state == AL_PLAYING) alSourcePausev(2, voices);
  // One processed buffer means the voices are already inside the queued clip, so the current one
  // is over. Both values are read before the stop, which would lose them.
  ALint processed = 0;
  alGetSourcei(spatialVoice_, AL_BUFFERS_PROCESSED, &processed);
  ALint offset = 0;
  alGetSourcei(spatialVoice_, AL_SAMPLE_OFFSET, &offset);
  alSourceStopv(2, voices);
  dropQueuedClip();
  alSourceRewindv(2, voices);
  if (processed >= 1 || state == AL_STOPPED) {
    cursor_ = Cursor::Ended;
    pendingTime_ = 0.0f;
    return;
  }
  // No buffer was processed, so the offset, counted from the start of the queue, lies within the
  // current clip and still fits once that clip is alone.
  for (ALuint voice : voices) alSourcei(voice, AL_SAMPLE_OFFSET, offset);
  // An offset given to a rewound voice takes effect when it plays. A paused source is therefore
  // started and paused again; left in its initial state, cursor() would take it for ended.
  if (state == AL_PLAYING || state == AL_PAUSED) alSourcePlayv(2, voices);
  if (state == AL_PAUSED) alSourcePausev(2, voices);
}

// Makes the queued clip the current one once both voices have left the old buffer, and returns
// true only when that happened.
bool AudioSource::followQueuedClip() {
  if (!next_ || !voiced()) return false;
  ALint processed[2] = {0, 0};
  alGetSourcei(plainVoice_, AL_BUFFERS_PROCESSED, &processed[0]);
  alGetSourcei(spatialVoice_, AL_BUFFERS_PROCESSED, &processed[1]);
  // Both voices are mixed in the same pass, so they cross into the next clip together.
  if (processed[0] < 1 || processed[1] < 1) return false;
  ALuint done = 0;
  // The finished buffer leaves both queues before it is deleted; the voices play on undisturbed.
  alSourceUnqueueBuffers(plainVoice_, 1, &done);
  alSourceUnqueueBuffers(spatialVoice_, 1, &done);
  alDeleteBuffers(1, &buffer_);
  buffer_ = nextBuffer_;
  nextBuffer_ = 0;
  clip_ = std::move(next_);
  uploadedRevision_ = clip_->revision();
  invalidateSpectra();
  return true;
}

// Sends samples that were rewritten after the upload, without stopping the voices.
void AudioSource::refreshWrittenSpans() {
  if (!buffer_ || clip_->revision() == uploadedRevision_) return;
  const int channels = clip_->channels();
  const ALenum format = channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
  const std::int64_t frames = clip_->frames();
  auto upload = [&](std::int64_t begin, std::int64_t end) {
    // The span is cut to the clip: 900 to 1200 in a clip of 1000 stereo frames becomes 900 to
    // 1000, sent as 800 bytes at offset 7200.
    begin = std::clamp<std::int64_t>(begin, 0, frames);
    end = std::clamp<std::int64_t>(end, begin, frames);
    if (end == begin) return;
    const std::int64_t frameBytes = channels * static_cast<std::int64_t>(sizeof(float));
    alBufferSubDataSOFT(buffer_, format, clip_->interleaved().data() + begin * channels,
                        static_cast<ALsizei>(begin * frameBytes),
                        static_cast<ALsizei>((end - begin) * frameBytes));
  };
  // If the clip cannot list the changes since that revision, all of it is sent again.
  if (!clip_->forEachSpanSince(uploadedRevision_, upload)) upload(0, frames);
  uploadedRevision_ = clip_->revision();
}

// The spatial voice answers for both, as they are started, paused and stopped together. Without an
// engine the source counts as stopped.
int AudioSource::alState() const {
  if (!voiced()) return AL_STOPPED;
  ALint state = AL_INITIAL;
  alGetSourcei(spatialVoice_, AL_SOURCE_STATE, &state);
  return state;
}

// OpenAL does not report the end of a clip here, so it is noticed on asking: an Active cursor
// turns to Ended once the stream is done or the voice neither plays nor is paused.
AudioSource::Cursor AudioSource::cursor() const {
  if (cursor_ == Cursor::Active && stream_) {
    if (voiced() && stream_->ended()) cursor_ = Cursor::Ended;
  } else if (cursor_ == Cursor::Active) {
    const int state = alState();
    if (state != AL_PLAYING && state != AL_PAUSED) cursor_ = Cursor::Ended;
  }
  return cursor_;
}

// Starts over from pendingTime_, which is 0 unless setTime() was called while nothing was active.
// The time is used once, so the next play() begins at the start.
void AudioSource::play() {
  invalidateSpectra();
  if (!loaded() || !voiced()) return;
  if (stream_) {
    stream_->play(pendingTime_, loop_);
    pendingTime_ = 0.0f;
    cursor_ = Cursor::Active;
    return;
  }
  const ALuint voices[2] = {plainVoice_, spatialVoice_};
  alSourceStopv(2, voices);
  // Starting again gives up a queued clip; the voices were stopped just above, as dropQueuedClip()
  // needs.
  dropQueuedClip();
  alSourceRewindv(2, voices);
  if (pendingTime_ > 0.0f) {
    alSourcef(plainVoice_, AL_SEC_OFFSET, pendingTime_);
    alSourcef(spatialVoice_, AL_SEC_OFFSET, pendingTime_);
  }
  pendingTime_ = 0.0f;
  alSourcePlayv(2, voices);
  cursor_ = Cursor::Active;
}

void AudioSource::pause() {
  invalidateSpectra();
  if (!isPlaying()) return;
  if (stream_) {
    stream_->pause();
    return;
  }
  const ALuint voices[2] = {plainVoice_, spatialVoice_};
  alSourcePausev(2, voices);
}

void AudioSource::resume() {
  invalidateSpectra();
  // The check matters: playing a voice that already plays would restart it from the beginning.
  if (!isPaused()) return;
  if (stream_) {
    stream_->resume();
    return;
  }
  const ALuint voices[2] = {plainVoice_, spatialVoice_};
  alSourcePlayv(2, voices);
}

void AudioSource::stop() {
  invalidateSpectra();
  if (voiced()) {
    if (stream_) stream_->stop();
    const ALuint voices[2] = {plainVoice_, spatialVoice_};
    alSourceStopv(2, voices);
    dropQueuedClip();
    alSourceRewindv(2, voices);
  }
  cursor_ = Cursor::Idle;
  pendingTime_ = 0.0f;
  resumeOnEnable_ = false;
}

bool AudioSource::isPlaying() const {
  // A stream is judged by its queue, not by the voice state, because a voice also stops when its
  // queue runs dry for a moment.
  if (stream_) return cursor() == Cursor::Active && !stream_->paused();
  return cursor() == Cursor::Active && alState() == AL_PLAYING;
}

bool AudioSource::isPaused() const {
  if (stream_) return cursor() == Cursor::Active && stream_->paused();
  return cursor() == Cursor::Active && alState() == AL_PAUSED;
}

float AudioSource::time() const {
  if (!clip_) return 0.0f;
  switch (cursor()) {
    case Cursor::Idle:
      return pendingTime_;
    case Cursor::Ended:
      return static_cast<float>(clip_->lengthSeconds());
    case Cursor::Active:
      break;
  }
  if (stream_) return static_cast<float>(stream_->playedFrame() / clip_->frequency());
  ALfloat seconds = 0.0f;
  alGetSourcef(spatialVoice_, AL_SEC_OFFSET, &seconds);
  // Past the end, the queued clip plays and is not yet followed: this clip is over.
  if (next_) seconds = std::min(seconds, static_cast<float>(clip_->lengthSeconds()));
  return seconds;
}

// Moves an active clip at once; otherwise the time waits in pendingTime_ for play(). A time that
// is not finite counts as 0.
void AudioSource::setTime(float seconds) {
  invalidateSpectra();
  if (!clip_ || !loaded() || !voiced()) return;
  const auto length = static_cast<float>(clip_->lengthSeconds());
  float target = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  const ALuint voices[2] = {plainVoice_, spatialVoice_};
  // With a 10 second clip, 23 seconds becomes 3 when looping; without looping it ends the clip
  // just as playing to the end would.
  if (target >= length) {
    if (!loop_) {
      if (stream_) stream_->stop();
      alSourceStopv(2, voices);
      dropQueuedClip();
      alSourceRewindv(2, voices);
      cursor_ = Cursor::Ended;
      pendingTime_ = 0.0f;
      return;
    }
    target = std::fmod(target, length);
  }
  if (cursor() == Cursor::Active && stream_) {
    stream_->seek(target);
    return;
  }
  if (cursor() == Cursor::Active) {
    alSourcef(plainVoice_, AL_SEC_OFFSET, target);
    alSourcef(spatialVoice_, AL_SEC_OFFSET, target);
    return;
  }
  // An ended clip becomes idle again, so time() reports the wanted position instead of the clip's
  // length.
  cursor_ = Cursor::Idle;
  pendingTime_ = target;
}

void AudioSource::setVolume(float volume) {
  // The volume scales the spectrum's input, so cached spectra are out of date. The spatial blend
  // is not part of that input, and its setter leaves them alone.
  invalidateSpectra();
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (voiced()) applyGains();
}

void AudioSource::setPitch(float pitch) {
  invalidateSpectra();
  pitch_ = pitch;
  if (!voiced()) return;
  // pitch_ keeps the value as given, while the voices get one within 0 to 255, or 1 if it is not
  // finite.
  const float played = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 255.0f) : 1.0f;
  alSourcef(plainVoice_, AL_PITCH, played);
  alSourcef(spatialVoice_, AL_PITCH, played);
}

void AudioSource::setLoop(bool loop) {
  invalidateSpectra();
  // OpenAL loops a voice's whole queue, so a waiting clip would be repeated along with the current
  // one.
  if (loop && next_ && voiced()) {
    // A looping clip has no end to hand over at: it starts again where it was, alone.
    followQueuedClip();
    // The position and state are read before the stop wipes them, and after followQueuedClip(), so
    // that they belong to the clip being heard.
    const float at = time();
    const bool wasPlaying = isPlaying();
    const bool wasPaused = isPaused();
    const ALuint voices[2] = {plainVoice_, spatialVoice_};
    alSourceStopv(2, voices);
    dropQueuedClip();
    alSourceRewindv(2, voices);
    for (ALuint voice : voices) alSourcef(voice, AL_SEC_OFFSET, at);
    if (wasPlaying || wasPaused) alSourcePlayv(2, voices);
    if (wasPaused) alSourcePausev(2, voices);
  }
  loop_ = loop;
  if (!voiced()) return;
  if (stream_) {
    stream_->setLoop(loop);
    return;
  }
  alSourcei(plainVoice_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcei(spatialVoice_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::setSpatialBlend(float blend) {
  spatialBlend_ = std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : 0.0f;
  if (voiced()) applyGains();
}

void AudioSource::setSpread(float degrees) {
  // Reaches the voice at the next syncToMixer(), as the radius also depends on the listener's
  // distance.
  spread_ = std::isfinite(degrees) ? std::clamp(degrees, 0.0f, 360.0f) : 0.0f;
}

void AudioSource::setBypassEffects(bool bypass) {
  bypassEffects_ = bypass;
}

void AudioSource::setMinDistance(float distance) {
  minDistance_ = std::max(distance, 1e-3f);
  if (!voiced()) return;
  alSourcef(spatialVoice_, AL_REFERENCE_DISTANCE, minDistance_);
}

void AudioSource::setMaxDistance(float distance) {
  // The far limit never goes below the near one, so set the minimum first when changing both.
  maxDistance_ = std::max(distance, minDistance_);
  if (!voiced()) return;
  alSourcef(spatialVoice_, AL_MAX_DISTANCE, maxDistance_);
}

void AudioSource::syncToMixer(const AudioEngine& engine) {
  // Comes first so that the rest works on the clip now heard: refreshWrittenSpans() compares clip_
  // with buffer_, and the two change together here.
  followQueuedClip();
  if (clip_) refreshWrittenSpans();
  // An offline mix renders right after this and has no deadline: it waits for the decode
  // rather than run dry. A sound card's thread never waits; the queue holds seconds ahead.
  if (stream_) stream_->topUp(!engine.usesSoundCard());
  const glm::vec3 position = object().position();
  // The scene's z axis points the opposite way to OpenAL's, hence the sign.
  alSource3f(spatialVoice_, AL_POSITION, position.x, position.y, -position.z);
  const float distance = glm::length(position - engine.listenerPosition());
  alSourcef(spatialVoice_, AL_SOURCE_RADIUS, radiusForSpread(spread_, distance));
  const auto* directivity = object().component<SpatialAudioSettings>();
  directivityGain_ = directivity && directivity->isLive()
                         ? directivity->gain(position, object().forward(),
                                             engine.listenerPosition(), engine.listenerForward())
                         : 1.0f;
  applyGains();
  // Slot 0 stands for no reverb, so bypassing effects clears both sends.
  unsigned listenerSlot = 0, ownSlot = 0;
  if (!bypassEffects_) {
    if (AudioListener* listener = engine.listener())
      if (const auto* reverb = listener->object().component<ReverbFilter>())
        listenerSlot = reverb->activeSlot();
    if (const auto* reverb = object().component<ReverbFilter>()) ownSlot = reverb->activeSlot();
    // A listener and source on one object share one reverb: send to it once.
    if (ownSlot == listenerSlot) ownSlot = 0;
  }
  setSends(listenerSlot, ownSlot);
  cursor();  // notices a clip that played to its end
}

// Waits for the decode whatever the engine's output is, unlike the call in syncToMixer().
void AudioSource::refillStream() {
  if (stream_) stream_->topUp(true);
}

void AudioSource::setSends(unsigned listenerSlot, unsigned ownSlot) {
  const unsigned wanted[2] = {listenerSlot, ownSlot};
  for (int send = 0; send < 2; ++send) {
    // sendSlots_ mirrors what the voices were last told, which spares two AL calls per send while
    // nothing changes.
    if (sendSlots_[send] == wanted[send]) continue;
    sendSlots_[send] = wanted[send];
    for (ALuint voice : {plainVoice_, spatialVoice_})
      alSource3i(voice, AL_AUXILIARY_SEND_FILTER,
                 wanted[send] ? static_cast<ALint>(wanted[send]) : AL_EFFECTSLOT_NULL, send,
                 AL_FILTER_NULL);
  }
}

// OpenAL will not delete an effect slot that a voice still feeds. Only sends to `slot` are
// cleared; the other keeps its reverb.
void AudioSource::dropEffectSlot(unsigned slot) {
  if (!voiced()) return;
  setSends(sendSlots_[0] == slot ? 0 : sendSlots_[0], sendSlots_[1] == slot ? 0 : sendSlots_[1]);
}

// Fills one analysis window with the sound around the play position, oldest sample first, spaced
// as the mixer would output it. It needs a clip with frames and an engine, which readSpectrum()
// ensures by checking the clip and isPlaying().
void AudioSource::fillSpectrumInput(float* block, int channel) const {
  const AudioClip& clip = *clip_;
  const std::int64_t frames = clip.frames();
  const int channels = clip.channels();
  // Asking for the right channel of a mono clip gives its only one.
  const int c = std::clamp(channel, 0, channels - 1);
  const float* samples = clip.interleaved().data();
  double cursorFrames = 0.0;
  if (stream_) {
    cursorFrames = stream_->playedStreamFrame();
  } else {
    ALfloat offset = 0.0f;
    alGetSourcef(spatialVoice_, AL_SAMPLE_OFFSET, &offset);
    cursorFrames = offset;
  }
  // Clip frames advanced per output sample, as the mixer resamples with pitch.
  const double step =
      static_cast<double>(clip.frequency()) * std::max(pitch_, 0.0f) / engine_->sampleRate();
  // For a 44100 Hz clip at pitch 2 on a 48000 Hz mixer, step is 1.8375 clip frames per window
  // sample.
  constexpr int n = SpectrumAnalyzer::kWindowSize;
  if (spectrumPictureSeconds_ > 0.0 && !engine_->usesSoundCard()) {
    // This frame's sound is mixed after the frame's steps: reach over it, half a window on, and
    // to the middle of the steps the picture stays up for after this one (a 24 fps picture
    // drawn at a 60 Hz step is seen over two and a half steps).
    const double stepSeconds = runtime().clock().rawDeltaTime();
    // For a 24 fps picture at a 60 Hz step, held is (1/24 - 1/60) / 2 = 0.0125 s; with a 48000 Hz
    // mixer, ahead is then 1400 samples plus half a window. A picture shorter than a step adds
    // nothing.
    const double held = std::max(0.0, spectrumPictureSeconds_ - stepSeconds) / 2.0;
    const double ahead = (stepSeconds + held) * engine_->sampleRate() + n / 2.0;
    cursorFrames += ahead * step;
  }
  auto sampleAt = [&](std::int64_t frame) -> float {
    // The queue holds the blocks around the play position, the clip's wrap included.
    if (stream_) return stream_->streamSample(frame, c);
    if (loop_) {
      // The remainder of a negative number is negative in C++: in a clip of 1000 frames, frame -1
      // stays -1 and is then lifted to 999.
      frame %= frames;
      if (frame < 0) frame += frames;
    } else if (frame < 0 || frame >= frames) {
      return 0.0f;
    }
    return samples[frame * channels + c];
  };
  for (int k = 0; k < n; ++k) {
    // The last sample, k = n - 1, falls exactly on cursorFrames and the earlier ones reach back
    // from it.
    const double position = cursorFrames - static_cast<double>(n - 1 - k) * step;
    // floor() rather than a plain cast, because positions before the clip's start are negative:
    // -0.25 must give index -1 and fraction 0.75, where a cast would give 0 and -0.25.
    const double whole = std::floor(position);
    const auto index = static_cast<std::int64_t>(whole);
    const auto fraction = static_cast<float>(position - whole);
    const float a = sampleAt(index);
    const float b = sampleAt(index + 1);
    block[k] = (a + (b - a) * fraction) * volume_;
  }
}

// Computes at most one transform per channel slot and frame; further readers in that frame get a
// copy. A source that is not playing gives zeros.
void AudioSource::readSpectrum(float* out, int count, int channel) {
  if (!out || count <= 0) return;
  if (!clip_ || clip_->frames() == 0 || !isPlaying()) {
    std::fill(out, out + count, 0.0f);
    return;
  }
  static_assert(std::tuple_size_v<decltype(SpectrumOfFrame::bins)> == SpectrumAnalyzer::kBins);
  // Channel 0 or below uses the first slot and anything higher the second, which suffices as
  // setClip() gives sound only to mono and stereo clips.
  SpectrumOfFrame& spectrum = spectra_[channel > 0 ? 1 : 0];
  const std::uint64_t frame = runtime().clock().frameCount();
  if (spectrum.frame != frame) {
    // Made on the first spectrum asked for: planning the transform takes a while, and a
    // source nothing reads (a sound-only render, the clip queue) never pays for it.
    if (!analyzer_) analyzer_ = std::make_unique<SpectrumAnalyzer>();
    fillSpectrumInput(analyzer_->input(), channel);
    analyzer_->compute(spectrum.bins.data(), SpectrumAnalyzer::kBins);
    spectrum.frame = frame;
    ++spectrumTransforms_;
  }
  // A caller asking for more values than there are bins gets zeros for the rest.
  const int shared = std::min(count, SpectrumAnalyzer::kBins);
  std::copy(spectrum.bins.begin(), spectrum.bins.begin() + shared, out);
  std::fill(out + shared, out + count, 0.0f);
}

// Marks both slots with a frame number the clock will not reach, so the next read computes afresh
// even within the same frame.
void AudioSource::invalidateSpectra() {
  for (SpectrumOfFrame& spectrum : spectra_) spectrum.frame = ~std::uint64_t{0};
}

void AudioSource::onEnable() {
  // Resumes only what onDisable() paused; a source the user paused stays paused.
  if (resumeOnEnable_) resume();
  resumeOnEnable_ = false;
}

void AudioSource::onDisable() {
  // Sound from an inactive object would be heard from nowhere; keep its place instead.
  if (isPlaying()) {
    // isPlaying() is false for a paused source, so the flag marks just this pause. stop() and
    // setClip() clear it, and neither is then undone by enabling.
    pause();
    resumeOnEnable_ = true;
  }
}

// The copy gets the settings and the same clip but no play position. It has no engine yet, so
// these calls only store values for its onLoad().
std::unique_ptr<Component> AudioSource::cloneForCopy() const {
  auto copy = std::make_unique<AudioSource>();
  copy->setClip(clip_);
  copy->setVolume(volume_);
  copy->setPitch(pitch_);
  copy->setLoop(loop_);
  copy->setSpatialBlend(spatialBlend_);
  copy->setSpread(spread_);
  copy->setBypassEffects(bypassEffects_);
  // The minimum goes before the maximum because setMaxDistance() raises its value to the minimum
  // in force.
  copy->setMinDistance(minDistance_);
  copy->setMaxDistance(maxDistance_);
  return copy;
}

}  // namespace orbitone
