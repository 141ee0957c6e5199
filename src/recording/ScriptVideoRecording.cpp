// The main player's video recording: the main camera and everything the listener hears, into
// an MP4 file, with the song restarted a little higher for the length of the recording.
#include <memory>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/media/MovieRecorder.h"
#include "player/Script.h"
#include "player/TimeText.h"
#include "recording/RealTimeClock.h"
#include "recording/RecordingControls.h"
#include "recording/RecordingTeardown.h"
#include "recording/ScriptRecordingSettings.h"
#include "recording/VideoResolution.h"

namespace orbitone {

using namespace script_recording;

void Script::ChangeVideoRes(int value) {
  applyVideoResolution(*this, value);
}

void Script::StartVideoRecord() {
  // A start while recording replaces that recording; its pitch lift is still on the song.
  const bool alreadyRecording = camrecorder != nullptr;
  dispose(audioInput);
  dispose(gameCamera);
  abandon(camrecorder);

  if (changeTab) changeTab("spectrum");
  setInteractable(videoStopButton, true);
  if (audioPlayer) {
    audioPlayer->stop();
    audioPlayer->setTime(0.0f);
    audioPlayer->play();
    if (!alreadyRecording) audioPlayer->setPitch(audioPlayer->pitch() + kPitchLift);
    audioPlayer->setVolume(kVolumeWhileRecording);
  }
  setInteractable(SaveAndShareButtons, false);
  setShown(recording_Progress_Indicator, true);
  setShown(videocancelButton, true);

  const AudioEngine* engine = listenedEngine(runtime(), audioListener);
  videoClock = newRealTimeClock(runtime(), engine);
  camrecorder = std::make_shared<MovieRecorder>(
      videoWidith, videoHeight, static_cast<float>(FrameRate), recordingSampleRate(engine),
      recordingSpeakerMode(engine), VideoBitRate, kKeyframeIntervalSeconds, AudioBitrate);
  audioInput = std::make_shared<ListenerFeed>(camrecorder, videoClock, audioListener);
  std::vector<Camera*> cameras;
  if (Camera* camera = currentMainCamera(runtime())) cameras.push_back(camera);
  gameCamera = std::make_shared<CameraFeed>(camrecorder, videoClock, std::move(cameras));
  setShown(backButtonVideo, false);

  startRoutine(CountRecordingSecond());
  startRoutine(ShowRecordingTime(videoRecTime, camrecorder, videoClock));
}

void Script::StopVideoRecord() {
  setShown(videocancelButton, false);
  setShown(backButtonVideo, true);
  setInteractable(videoStopButton, false);
  // The stop button outlives a cancel: with no recording running there is nothing to take back
  // and nothing to finish.
  if (!camrecorder) {
    setShown(recording_Progress_Indicator, false);
    return;
  }
  if (audioPlayer) {
    audioPlayer->setPitch(audioPlayer->pitch() - kPitchLift);
    audioPlayer->setVolume(kVolumeAfterRecording);
  }
  setInteractable(SaveAndShareButtons, true);
  setShown(recording_Progress_Indicator, false);
  dispose(audioInput);
  dispose(gameCamera);
  startRoutine(KeepFinishedVideo(std::move(camrecorder)));
}

void Script::CancelRecord() {
  // Only a running recording has lifted the pitch; a cancel without one leaves it alone.
  if (camrecorder && audioPlayer) audioPlayer->setPitch(audioPlayer->pitch() - kPitchLift);
  setShown(recording_Progress_Indicator, false);
  dispose(gameCamera);
  dispose(audioInput);
  abandon(camrecorder);
}

void Script::BackFromRecord() {
  setShown(recording_Progress_Indicator, false);
}

Routine Script::KeepFinishedVideo(std::shared_ptr<Recorder> recorder) {
  std::shared_ptr<const RecordingResult> result = recorder->finish();
  // Polled by frame: a capturing condition in the co_await expression is destroyed twice by
  // GCC 12's coroutines.
  while (!result->done()) co_await nextFrame();
  if (!result->succeeded()) {
    logWarning("Recording could not be saved: ", result->error());
    co_return;
  }
  VideoPath = result->path();
  logInfo(VideoPath);
}

}  // namespace orbitone
