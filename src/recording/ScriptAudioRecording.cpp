// The main player's sound recording: the listener's mix (with a minimal picture of the main
// camera) into an MP4 file that is then kept under the ".m4a" name.
#include <memory>
#include <stdexcept>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/media/MovieRecorder.h"
#include "player/Script.h"
#include "recording/RealTimeClock.h"
#include "recording/RecordingControls.h"
#include "recording/RecordingFileMove.h"
#include "recording/RecordingTeardown.h"
#include "recording/ScriptRecordingSettings.h"

namespace orbitone {

using namespace script_recording;

void Script::StartAudioRecord() {
  // A start while recording replaces that recording; its pitch lift is still on the song.
  const bool alreadyRecording = Audiorecorder != nullptr;
  dispose(AudioRecorder);
  dispose(AudioCameraInput);
  abandon(Audiorecorder);

  if (changeTab) changeTab("spectrum");
  setShown(cancelAudioRecord, true);
  setShown(AudiobackButton, false);
  if (audioPlayer) {
    audioPlayer->stop();
    audioPlayer->setVolume(kVolumeWhileRecording);
    if (!alreadyRecording) audioPlayer->setPitch(audioPlayer->pitch() + kPitchLift);
    audioPlayer->setTime(0.0f);
    audioPlayer->play();
  }
  setInteractable(stopButton, true);
  setInteractable(AudioShareSaveButtons, false);
  setShown(AudioProgressIndicator, true);

  const AudioEngine* engine = listenedEngine(runtime(), audioListener);
  audioClock = newRealTimeClock(runtime(), engine);
  Audiorecorder = std::make_shared<MovieRecorder>(kSoundVideoWidth, kSoundVideoHeight,
                                                  kSoundFrameRate, recordingSampleRate(engine),
                                                  recordingSpeakerMode(engine), kSoundVideoBitRate,
                                                  kKeyframeIntervalSeconds, kSoundAudioBitRate);
  AudioRecorder = std::make_shared<ListenerFeed>(Audiorecorder, audioClock, audioListener);
  std::vector<Camera*> cameras;
  if (Camera* camera = currentMainCamera(runtime())) cameras.push_back(camera);
  AudioCameraInput = std::make_shared<CameraFeed>(Audiorecorder, audioClock, std::move(cameras));

  startRoutine(CountRecordingSecond());
  startRoutine(ShowRecordingTime(audiorecTime, Audiorecorder, audioClock));
}

void Script::FinishRecording() {
  // The finish button outlives a cancel: with no recording running there is no pitch to take
  // back and nothing to finish.
  const bool recording = Audiorecorder != nullptr;
  if (recording && audioPlayer) audioPlayer->setPitch(audioPlayer->pitch() - kPitchLift);
  setShown(cancelAudioRecord, false);
  setShown(AudiobackButton, true);
  setInteractable(stopButton, false);
  if (!recording) return;
  if (audioPlayer) audioPlayer->setVolume(kVolumeAfterRecording);
  setInteractable(AudioShareSaveButtons, true);
  setShown(AudioProgressIndicator, false);
  dispose(AudioRecorder);
  dispose(AudioCameraInput);
  startRoutine(KeepFinishedAudio(std::move(Audiorecorder)));
}

void Script::OncancelClick() {
  // Only a running recording has lifted the pitch; a cancel without one leaves it alone.
  if (Audiorecorder && audioPlayer) audioPlayer->setPitch(audioPlayer->pitch() - kPitchLift);
  dispose(AudioRecorder);
  dispose(AudioCameraInput);
  abandon(Audiorecorder);
}

Routine Script::KeepFinishedAudio(std::shared_ptr<Recorder> recorder) {
  std::shared_ptr<const RecordingResult> result = recorder->finish();
  // Polled by frame: a capturing condition in the co_await expression is destroyed twice by
  // GCC 12's coroutines.
  while (!result->done()) co_await nextFrame();
  // Failures of the recording or of the move are the user's to see in the log; anything else
  // is left to the runtime's. Either way AudioPath keeps the recording before this one.
  try {
    if (!result->succeeded()) throw std::runtime_error(result->error());
    AudioPath = moveToExtension(result->path(), ".m4a");
  } catch (const std::runtime_error& e) {
    logWarning("Sound recording could not be saved: ", e.what());
  }
}

}  // namespace orbitone
