// The main player's video recording: the main camera and everything the listener hears, into
// an MP4 file, with the song restarted a little higher for the length of the recording.
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/media/MovieRecorder.h"
#include "platform/media/RecordingSession.h"
#include "platform/media/RecordingSources.h"
#include "player/Script.h"
#include "recording/RecordingControls.h"
#include "recording/ScriptRecordingSettings.h"
#include "recording/VideoResolution.h"

namespace orbitone {

using namespace script_recording;

void Script::ChangeVideoRes(int value) {
  applyVideoResolution(*this, value);
}

void Script::StartVideoRecord() {
  if (links.changeTab) links.changeTab("spectrum");
  setInteractable(videoStopButton, true);
  setInteractable(SaveAndShareButtons, false);
  setShown(recording_Progress_Indicator, true);
  setShown(videocancelButton, true);

  const AudioEngine* engine = listenedEngine(runtime(), audioListener);
  auto recorder = std::make_shared<MovieRecorder>(
      videoWidith, videoHeight, static_cast<float>(FrameRate), recordingSampleRate(engine),
      recordingSpeakerMode(engine), VideoBitRate, kKeyframeIntervalSeconds, AudioBitrate);
  // The song starts over; a start while recording replaces that recording, and its pitch lift
  // stays on the song.
  _videoFlow.start(sessionStart(runtime(), audioListener, audioPlayer, std::move(recorder)));
  setShown(backButtonVideo, false);

  startRoutine(CountRecordingSecond());
  startRoutine(ShowRecordingTime(videoRecTime, camrecorder(), videoClock()));
}

void Script::StopVideoRecord() {
  setShown(videocancelButton, false);
  setShown(backButtonVideo, true);
  setInteractable(videoStopButton, false);
  setShown(recording_Progress_Indicator, false);
  // The stop button outlives a cancel: with no recording running there is nothing to take back
  // and nothing to finish. Stopping takes the pitch back down and sets the volume after
  // recording.
  const bool stopped = _videoFlow.stop([this](const RecordingSession::Outcome& outcome) {
    if (!outcome.succeeded()) {
      logWarning("Recording could not be saved: ", outcome.error);
      return;
    }
    VideoPath = outcome.path;
    logForUser(VideoPath);
  });
  if (stopped) setInteractable(SaveAndShareButtons, true);
}

void Script::CancelRecord() {
  // Only a running recording has lifted the pitch; a cancel without one leaves it alone.
  _videoFlow.cancel();
  setShown(recording_Progress_Indicator, false);
}

void Script::BackFromRecord() {
  setShown(recording_Progress_Indicator, false);
}

}  // namespace orbitone
