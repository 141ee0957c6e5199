// The queue player's screen recording: the main camera and everything the listener hears, into
// an MP4 file, with the clip restarted a little higher for the length of the recording.
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/media/MovieRecorder.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"
#include "recording/QueueRecordingSettings.h"
#include "recording/RecordingControls.h"
#include "recording/RecordingSession.h"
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
  if (pause) pause = false;
  AudioSource* source = queueSource();
  if (source) {
    source->stop();
    source->setTime(0.0f);
    source->play();
  }
  setInteractable(SaveAndShareButtons, false);
  setShown(recording_Progress_Indicator, true);

  auto recorder = std::make_shared<MovieRecorder>(
      videoWidith, videoHeight, static_cast<float>(FrameRate), AudioSampleRate, AudiochannelCount,
      VideoBitRate, kKeyframeIntervalSeconds, AudioBitrate);
  // A start while recording replaces that recording; its pitch lift stays on the clip. Each
  // recording takes back its own lift, so recording again and again leaves the clip at the
  // pitch the user chose.
  videoRecording = RecordingSession::start({.runtime = &runtime(),
                                            .listener = audioListener,
                                            .recorder = std::move(recorder),
                                            .playback = {.source = source,
                                                         .pitchLift = kVideoPitchLift,
                                                         .volumeWhileRecording = kVolumeAtStart,
                                                         .volumeAfterStop = kVolumeAtEnd}},
                                           videoRecording.get());
  camrecorder = videoRecording->recorder();
  videoClock = videoRecording->clock();
  audioInput = videoRecording->soundFeed();
  gameCamera = videoRecording->pictureFeed();
  isrecording = true;
}

void MusicManager::StopRecord() {
  if (!isrecording) return;
  isrecording = false;
  if (AudioSource* source = queueSource(); source && source->hasClip()) pause = true;
  setInteractable(SaveAndShareButtons, true);
  setShown(recording_Progress_Indicator, false);
  if (videoRecording && videoRecording->recording()) {
    videoRecording->onFinished([this](const RecordingSession::Outcome& outcome) {
      if (outcome.succeeded()) VideoPath = outcome.path;
    });
    videoRecording->stop();  // the pitch back down, the volume after recording
    keepUntilFinished(finishingRecordings, std::move(videoRecording));
  }
  audioInput.reset();
  gameCamera.reset();
  camrecorder.reset();
}

void MusicManager::CancelRecord() {
  if (videoRecording) videoRecording->cancel();
  videoRecording.reset();
  setShown(recording_Progress_Indicator, false);
  gameCamera.reset();
  audioInput.reset();
  camrecorder.reset();
  // Nothing is running any more, so a later stop has nothing to pause or finish.
  isrecording = false;
}

}  // namespace orbitone
