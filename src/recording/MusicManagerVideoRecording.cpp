// The queue player's screen recording: the main camera and everything the listener hears, into
// an MP4 file, with the clip restarted a little higher for the length of the recording.
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/media/MovieRecorder.h"
#include "platform/media/RecordingSession.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"
#include "recording/QueueRecordingSettings.h"
#include "recording/RecordingControls.h"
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
  setInteractable(SaveAndShareButtons, false);
  setShown(recording_Progress_Indicator, true);

  auto recorder = std::make_shared<MovieRecorder>(
      videoWidith, videoHeight, static_cast<float>(FrameRate), AudioSampleRate, AudiochannelCount,
      VideoBitRate, kKeyframeIntervalSeconds, AudioBitrate);
  // The clip starts over. A start while recording replaces that recording; its pitch lift stays
  // on the clip. Each recording takes back its own lift, so recording again and again leaves
  // the clip at the pitch the user chose.
  _videoFlow.start({.runtime = &runtime(),
                    .listener = audioListener,
                    .recorder = std::move(recorder),
                    .playback = {.source = queueSource(),
                                 .pitchLift = kVideoPitchLift,
                                 .volumeWhileRecording = kVolumeAtStart,
                                 .volumeAfterStop = kVolumeAtEnd}});
}

void MusicManager::StopRecord() {
  if (!isrecording()) return;
  if (AudioSource* source = queueSource(); source && source->hasClip()) pause = true;
  setInteractable(SaveAndShareButtons, true);
  setShown(recording_Progress_Indicator, false);
  // The pitch back down, the volume after recording.
  _videoFlow.stop([this](const RecordingSession::Outcome& outcome) {
    if (outcome.succeeded()) VideoPath = outcome.path;
  });
}

void MusicManager::CancelRecord() {
  // Nothing is running afterwards, so a later stop has nothing to pause or finish.
  _videoFlow.cancel();
  setShown(recording_Progress_Indicator, false);
}

}  // namespace orbitone
