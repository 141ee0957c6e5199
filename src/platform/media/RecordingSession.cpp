/*
 * Ties a recorder, its clock and its two feeds to one change of the player's playback, and undoes
 * that change when the recording ends. Construction wires the parts, then applyPlayback changes
 * the source. stop() and cancel() both take the change back and end the feeds before they touch
 * the recorder. After a stop, an end-of-frame hook polls the encoder's result and hands it to the
 * handlers; a cancel runs none.
 */
#include "platform/media/RecordingSession.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/ListenerFeed.h"
#include "platform/media/RealTimeClock.h"
#include "platform/media/Recorder.h"
#include "platform/media/RecordingResult.h"
#include "platform/media/RecordingSources.h"

namespace orbitone {

std::shared_ptr<RecordingSession> RecordingSession::start(Start start, RecordingSession* replaced) {
  std::shared_ptr<RecordingSession> session(new RecordingSession(std::move(start)));
  const bool carryOver = replaced && replaced->recording();
  if (carryOver) {
    // The change stays on the player: the replaced session must not take it back.
    session->effectsBypassedBefore_ = replaced->effectsBypassedBefore_;
    session->spectrumPicturesBefore_ = replaced->spectrumPicturesBefore_;
    // With no source left, the cancel below finds nothing to take back. With pitch 1.0 and a lift
    // of 0.1, the song stays at 1.1 through the replacement and returns to 1.0 once. This relies
    // on both starts naming the same source and lift.
    replaced->playback_ = {};
    replaced->cancel();
  }
  session->applyPlayback(carryOver ? replaced : nullptr);
  return session;
}

RecordingSession::RecordingSession(Start start)
    : runtime_(*start.runtime), playback_(start.playback), recorder_(std::move(start.recorder)) {
  const AudioEngine* engine = listenedEngine(runtime_, start.listener);
  clock_ = newRealTimeClock(runtime_, engine);
  // Offline, the frame loop may wait for the encoder: nothing is dropped, whatever its pace.
  const bool offline =
      runtime_.clock().mode() == FrameClock::Mode::Stepped && !(engine && engine->usesSoundCard());
  // Set before the feeds exist, since blocking has to be decided before any frame or sound flows.
  if (recorder_) recorder_->setBlocking(offline);
  if (offline && recorder_ && recorder_->format().hasVideo())
    offlinePictureSeconds_ = 1.0 / recorder_->format().frameRate;
  sound_ = std::make_shared<ListenerFeed>(recorder_, clock_, start.listener);
  std::vector<Camera*> cameras;
  if (Camera* camera = currentMainCamera(runtime_)) cameras.push_back(camera);
  pictures_ = std::make_shared<CameraFeed>(recorder_, clock_, std::move(cameras));
}

// A session that is already stopping leaves its recorder alone, so the file is still completed.
// The playback source is not touched here.
RecordingSession::~RecordingSession() {
  if (recording()) {
    endFeeds();
    if (recorder_) recorder_->cancel();
  }
}

void RecordingSession::applyPlayback(const RecordingSession* replaced) {
  AudioSource* source = playback_.source;
  if (!source) return;
  if (!replaced) {
    effectsBypassedBefore_ = source->bypassEffects();
    spectrumPicturesBefore_ = source->spectrumPictureSeconds();
    source->setPitch(source->pitch() + playback_.pitchLift);
  }
  // The frame's sound is mixed after its picture is drawn: without this the picture shows the
  // sound of the step before it, most of a frame late in the file.
  if (offlinePictureSeconds_ > 0.0) source->setSpectrumMatchesPictures(offlinePictureSeconds_);
  if (playback_.bypassEffects) source->setBypassEffects(true);
  if (playback_.volumeWhileRecording) source->setVolume(*playback_.volumeWhileRecording);
}

void RecordingSession::takeBackPlayback(bool stopped) {
  AudioSource* source = playback_.source;
  if (!source) return;
  source->setPitch(source->pitch() - playback_.pitchLift);
  if (playback_.bypassEffects) source->setBypassEffects(effectsBypassedBefore_);
  source->setSpectrumMatchesPictures(spectrumPicturesBefore_);
  if (stopped && playback_.volumeAfterStop) source->setVolume(*playback_.volumeAfterStop);
  playback_ = {};
}

void RecordingSession::endFeeds() {
  // Disposed explicitly, because others may hold these shared pointers and a reset alone would not
  // end the feed.
  if (sound_) sound_->dispose();
  if (pictures_) pictures_->dispose();
  sound_.reset();
  pictures_.reset();
}

void RecordingSession::stop() {
  if (!recording()) return;
  takeBackPlayback(true);
  endFeeds();
  state_ = State::Stopping;
  result_ = recorder_ ? recorder_->finish() : nullptr;
  // The encoder finishes on its own thread; the outcome is handed over in a frame.
  completion_ = runtime_.addHook(FramePhase::EndOfFrame, [this] { deliverIfDone(); });
}

void RecordingSession::cancel() {
  if (!recording()) return;
  takeBackPlayback(false);
  endFeeds();
  if (recorder_) recorder_->cancel();
  state_ = State::Cancelled;
}

void RecordingSession::onFinished(FinishedHandler handler) {
  handlers_.push_back(std::move(handler));
}

void RecordingSession::deliverIfDone() {
  if (result_ && !result_->done()) return;
  // Dropped before the handlers run, so the outcome is delivered once.
  completion_.reset();
  state_ = State::Finished;
  Outcome outcome;
  if (!result_)
    outcome.error = "no recorder";
  else if (result_->succeeded())
    outcome.path = result_->path();
  else
    outcome.error = result_->error();
  // Moved to a local list so that a handler calling onFinished() cannot alter the list being
  // walked.
  const std::vector<FinishedHandler> handlers = std::move(handlers_);
  handlers_.clear();
  for (const FinishedHandler& handler : handlers) handler(outcome);
}

void keepUntilFinished(std::vector<std::shared_ptr<RecordingSession>>& finishing,
                       std::shared_ptr<RecordingSession> session) {
  // Finished sessions are let go only on the next call, so a session is never destroyed from here
  // by its own delivery.
  std::erase_if(finishing, [](const auto& s) { return !s || s->finished(); });
  if (session) finishing.push_back(std::move(session));
}

}  // namespace orbitone
