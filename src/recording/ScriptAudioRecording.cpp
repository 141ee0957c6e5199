// The main player's sound recording: the listener's mix (with a minimal picture of the main
// camera) into an MP4 file that is then kept under the ".m4a" name.
#include <memory>
#include <stdexcept>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/media/MovieRecorder.h"
#include "platform/media/RecordingSession.h"
#include "platform/media/RecordingSources.h"
#include "player/Script.h"
#include "recording/RecordingControls.h"
#include "recording/RecordingFileMove.h"
#include "recording/ScriptRecordingSettings.h"

namespace orbitone {

using namespace script_recording;

void Script::StartAudioRecord() {
  if (links.changeTab) links.changeTab("spectrum");
  setShown(cancelAudioRecord, true);
  setShown(AudiobackButton, false);
  setInteractable(stopButton, true);
  setInteractable(AudioShareSaveButtons, false);
  setShown(AudioProgressIndicator, true);

  const AudioEngine* engine = listenedEngine(runtime(), audioListener);
  auto recorder = std::make_shared<MovieRecorder>(kSoundVideoWidth, kSoundVideoHeight,
                                                  kSoundFrameRate, recordingSampleRate(engine),
                                                  recordingSpeakerMode(engine), kSoundVideoBitRate,
                                                  kKeyframeIntervalSeconds, kSoundAudioBitRate);
  // The song starts over; a start while recording replaces that recording, and its pitch lift
  // stays on the song.
  _soundFlow.start(sessionStart(runtime(), audioListener, audioPlayer, std::move(recorder)));

  startRoutine(CountRecordingSecond());
  startRoutine(ShowRecordingTime(audiorecTime, Audiorecorder(), audioClock()));
}

void Script::FinishRecording() {
  setShown(cancelAudioRecord, false);
  setShown(AudiobackButton, true);
  setInteractable(stopButton, false);
  // The finish button outlives a cancel: with no recording running there is no pitch to take
  // back and nothing to finish.
  if (!_soundFlow.recording()) return;
  setInteractable(AudioShareSaveButtons, true);
  setShown(AudioProgressIndicator, false);
  // The pitch back down, the volume after recording.
  _soundFlow.stop([this](const RecordingSession::Outcome& outcome) {
    // Failures of the recording or of the move are the user's to see in the log. Either way
    // AudioPath keeps the recording before this one.
    try {
      if (!outcome.succeeded()) throw std::runtime_error(outcome.error);
      AudioPath = moveToExtension(outcome.path, ".m4a");
      logForUser("Saved recording to: ", AudioPath);
    } catch (const std::runtime_error& e) {
      logWarning("Sound recording could not be saved: ", e.what());
    }
  });
}

void Script::OncancelClick() {
  // Only a running recording has lifted the pitch; a cancel without one leaves it alone.
  _soundFlow.cancel();
}

}  // namespace orbitone
