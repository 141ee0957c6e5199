// The queue player's sound recording: the listener's mix alone, into a 16-bit WAV file at the
// clip's own sample rate.
#include <memory>
#include <stdexcept>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/media/WaveRecorder.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"
#include "recording/QueueRecordingSettings.h"
#include "recording/RealTimeClock.h"
#include "recording/RecordingControls.h"
#include "recording/RecordingTeardown.h"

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
  const bool alreadyRecording = Audiorecorder != nullptr;
  if (!alreadyRecording) _effectsBypassedBeforeSoundRecording = source->bypassEffects();
  // Recorded dry: the source's effects stay off until the recording ends.
  source->setBypassEffects(true);
  if (!source->hasClip()) {
    if (!alreadyRecording) source->setBypassEffects(_effectsBypassedBeforeSoundRecording);
    throw std::runtime_error("the queue player has no clip to record");
  }
  dispose(AudioRecorder);
  abandon(Audiorecorder);

  AudioFrequency = source->clip()->frequency();
  if (pause) pause = false;
  source->stop();
  audioManager->Volume(kVolumeAtStart);
  if (!alreadyRecording) audioManager->Pitch(audioManager->Pitch() + kSoundPitchLift);
  source->setTime(0.0f);
  source->play();
  setInteractable(AudioShareSaveButtons, false);
  setShown(AudioProgressIndicator, true);

  audioClock = newRealTimeClock(runtime(), listenedEngine(runtime(), audioListener));
  Audiorecorder = std::make_shared<WaveRecorder>(AudioFrequency, kSoundChannels);
  AudioRecorder = std::make_shared<ListenerFeed>(Audiorecorder, audioClock, audioListener);
}

void MusicManager::FinishRecording() {
  // Nothing is running after a finish or a cancel: nothing to take back, pause or finish.
  if (!Audiorecorder) return;
  if (AudioSource* source = queueSource()) {
    audioManager->Pitch(audioManager->Pitch() - kSoundPitchLift);
    source->setBypassEffects(_effectsBypassedBeforeSoundRecording);
    audioManager->Volume(kVolumeAtEnd);
    if (source->hasClip()) pause = true;
  }
  setInteractable(AudioShareSaveButtons, true);
  setShown(AudioProgressIndicator, false);
  dispose(AudioRecorder);
  startRoutine(KeepFinishedAudio(std::move(Audiorecorder)));
}

void MusicManager::OncancelClick() {
  if (Audiorecorder) {
    if (AudioSource* source = queueSource()) {
      audioManager->Pitch(audioManager->Pitch() - kSoundPitchLift);
      source->setBypassEffects(_effectsBypassedBeforeSoundRecording);
    }
  }
  dispose(AudioRecorder);
  abandon(Audiorecorder);
}

Routine MusicManager::KeepFinishedAudio(std::shared_ptr<Recorder> recorder) {
  std::shared_ptr<const RecordingResult> result = recorder->finish();
  // Polled by frame: a capturing condition in the co_await expression is destroyed twice by
  // GCC 12's coroutines.
  while (!result->done()) co_await nextFrame();
  if (!result->succeeded()) {
    logWarning("Sound recording could not be saved: ", result->error());
    co_return;
  }
  AudioPath = result->path();
  logInfo("Saved recording to: ", AudioPath);
}

}  // namespace orbitone
