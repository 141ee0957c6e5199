// The main player's video recording: the main camera and everything the listener hears, into
// an MP4 file, with the song restarted a little higher for the length of the recording.
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/media/MovieRecorder.h"
#include "player/Script.h"
#include "recording/RecordingControls.h"
#include "recording/RecordingSession.h"
#include "recording/ScriptRecordingSettings.h"
#include "recording/VideoResolution.h"

namespace orbitone {

using namespace script_recording;

void Script::ChangeVideoRes(int value) {
  applyVideoResolution(*this, value);
}

void Script::StartVideoRecord() {
  if (changeTab) changeTab("spectrum");
  setInteractable(videoStopButton, true);
  if (audioPlayer) {
    audioPlayer->stop();
    audioPlayer->setTime(0.0f);
    audioPlayer->play();
  }
  setInteractable(SaveAndShareButtons, false);
  setShown(recording_Progress_Indicator, true);
  setShown(videocancelButton, true);

  const AudioEngine* engine = listenedEngine(runtime(), audioListener);
  auto recorder = std::make_shared<MovieRecorder>(
      videoWidith, videoHeight, static_cast<float>(FrameRate), recordingSampleRate(engine),
      recordingSpeakerMode(engine), VideoBitRate, kKeyframeIntervalSeconds, AudioBitrate);
  // A start while recording replaces that recording; its pitch lift stays on the song.
  videoRecording = RecordingSession::start(
      sessionStart(runtime(), audioListener, audioPlayer, std::move(recorder)),
      videoRecording.get());
  camrecorder = videoRecording->recorder();
  videoClock = videoRecording->clock();
  audioInput = videoRecording->soundFeed();
  gameCamera = videoRecording->pictureFeed();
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
  if (!videoRecording || !videoRecording->recording()) {
    setShown(recording_Progress_Indicator, false);
    return;
  }
  setInteractable(SaveAndShareButtons, true);
  setShown(recording_Progress_Indicator, false);
  videoRecording->onFinished([this](const RecordingSession::Outcome& outcome) {
    if (!outcome.succeeded()) {
      logWarning("Recording could not be saved: ", outcome.error);
      return;
    }
    VideoPath = outcome.path;
    logForUser(VideoPath);
  });
  videoRecording->stop();  // the pitch back down, the volume after recording
  keepUntilFinished(finishingRecordings, std::move(videoRecording));
  audioInput.reset();
  gameCamera.reset();
  camrecorder.reset();
}

void Script::CancelRecord() {
  // Only a running recording has lifted the pitch; a cancel without one leaves it alone.
  if (videoRecording) videoRecording->cancel();
  videoRecording.reset();
  setShown(recording_Progress_Indicator, false);
  gameCamera.reset();
  audioInput.reset();
  camrecorder.reset();
}

void Script::BackFromRecord() {
  setShown(recording_Progress_Indicator, false);
}

}  // namespace orbitone
