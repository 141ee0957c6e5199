// The queue player's screen recording: the main camera and everything the listener hears, into
// an MP4 file, with the clip restarted a little higher for the length of the recording.
#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/media/MovieRecorder.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"
#include "recording/QueueRecordingSettings.h"
#include "recording/RealTimeClock.h"
#include "recording/RecordingControls.h"
#include "recording/RecordingTeardown.h"
#include "recording/VideoResolution.h"

namespace orbitone {

using namespace queue_recording;

AudioSource* MusicManager::queueSource() const {
  return audioManager ? audioManager->audioSource : nullptr;
}

void MusicManager::ChangeVideoRes(int value) {
  applyVideoResolution(*this, value);
}

void MusicManager::startRecord() {
  // A start while recording replaces that recording; its pitch lift is still on the clip.
  const bool alreadyRecording = camrecorder != nullptr;
  dispose(audioInput);
  dispose(gameCamera);
  abandon(camrecorder);

  if (pause) pause = false;
  if (AudioSource* source = queueSource()) {
    source->stop();
    source->setTime(0.0f);
    source->play();
    if (!alreadyRecording) audioManager->Pitch(audioManager->Pitch() + kVideoPitchLift);
    audioManager->Volume(kVolumeAtStart);
  }
  setInteractable(SaveAndShareButtons, false);
  setShown(recording_Progress_Indicator, true);

  videoClock = newRealTimeClock(runtime(), listenedEngine(runtime(), audioListener));
  camrecorder = std::make_shared<MovieRecorder>(
      videoWidith, videoHeight, static_cast<float>(FrameRate), AudioSampleRate, AudiochannelCount,
      VideoBitRate, kKeyframeIntervalSeconds, AudioBitrate);
  audioInput = std::make_shared<ListenerFeed>(camrecorder, videoClock, audioListener);
  std::vector<Camera*> cameras;
  if (Camera* camera = currentMainCamera(runtime())) cameras.push_back(camera);
  gameCamera = std::make_shared<CameraFeed>(camrecorder, videoClock, std::move(cameras));
  isrecording = true;
}

void MusicManager::StopRecord() {
  if (!isrecording) return;
  isrecording = false;
  if (AudioSource* source = queueSource()) {
    // Each recording takes back its own lift, so recording again and again leaves the clip
    // at the pitch the user chose.
    audioManager->Pitch(audioManager->Pitch() - kVideoPitchLift);
    audioManager->Volume(kVolumeAtEnd);
    if (source->hasClip()) pause = true;
  }
  setInteractable(SaveAndShareButtons, true);
  setShown(recording_Progress_Indicator, false);
  dispose(audioInput);
  dispose(gameCamera);
  if (camrecorder) startRoutine(KeepFinishedVideo(std::move(camrecorder)));
}

void MusicManager::CancelRecord() {
  if (camrecorder && audioManager) audioManager->Pitch(audioManager->Pitch() - kVideoPitchLift);
  setShown(recording_Progress_Indicator, false);
  dispose(gameCamera);
  dispose(audioInput);
  abandon(camrecorder);
  // Nothing is running any more, so a later stop has nothing to pause or finish.
  isrecording = false;
}

Routine MusicManager::KeepFinishedVideo(std::shared_ptr<Recorder> recorder) {
  std::shared_ptr<const RecordingResult> result = recorder->finish();
  // Polled by frame: a capturing condition in the co_await expression is destroyed twice by
  // GCC 12's coroutines.
  while (!result->done()) co_await nextFrame();
  if (result->succeeded()) VideoPath = result->path();
}

}  // namespace orbitone
