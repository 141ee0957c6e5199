// The queue player's sound recording: the listener's mix alone, into a 16-bit WAV file at the
// clip's own sample rate.
#include <memory>
#include <stdexcept>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/media/RecordingSession.h"
#include "platform/media/WaveRecorder.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"
#include "recording/QueueRecordingSettings.h"
#include "recording/RecordingControls.h"

namespace orbitone {

using namespace queue_recording;

void MusicManager::OnRecordAudioButtonClick() {
  logInfo("OnRecordVideoButtonClick ()");
  try {
    StartRecord();
  } catch (const std::exception& e) {
    logError("Sound recording could not start: ", e.what());
  }
}

void MusicManager::StartRecord() {
  AudioSource* source = queueSource();
  if (!source) throw std::runtime_error("the queue player has no source");
  if (!source->hasClip()) throw std::runtime_error("the queue player has no clip to record");

  AudioFrequency = source->clip()->frequency();
  if (pause) pause = false;
  setInteractable(AudioShareSaveButtons, false);
  setShown(AudioProgressIndicator, true);

  // The clip starts over, recorded dry: the source's effects stay off until the recording ends.
  // A start while recording replaces that recording and keeps its lift and bypass.
  _soundFlow.start({.runtime = &runtime(),
                    .listener = audioListener,
                    .recorder = std::make_shared<WaveRecorder>(AudioFrequency, kSoundChannels),
                    .playback = {.source = source,
                                 .pitchLift = kSoundPitchLift,
                                 .volumeWhileRecording = kVolumeAtStart,
                                 .volumeAfterStop = kVolumeAtEnd,
                                 .bypassEffects = true}});
}

void MusicManager::FinishRecording() {
  // Nothing is running after a finish or a cancel: nothing to take back, pause or finish.
  if (!_soundFlow.recording()) return;
  if (AudioSource* source = queueSource(); source && source->hasClip()) pause = true;
  setInteractable(AudioShareSaveButtons, true);
  setShown(AudioProgressIndicator, false);
  // The pitch and the effects back, the volume after recording.
  _soundFlow.stop([this](const RecordingSession::Outcome& outcome) {
    if (!outcome.succeeded()) {
      logWarning("Sound recording could not be saved: ", outcome.error);
      return;
    }
    AudioPath = outcome.path;
    logForUser("Saved recording to: ", AudioPath);
  });
}

void MusicManager::OncancelClick() {
  _soundFlow.cancel();
}

}  // namespace orbitone
