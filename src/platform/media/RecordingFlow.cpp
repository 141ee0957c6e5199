/*
 * Runs one kind of recording for a player: it restarts the song, hands it to a RecordingSession
 * and moves the session to `finishing_` on a stop, so that it lives until its outcome is
 * delivered.
 */
#include "platform/media/RecordingFlow.h"

#include "platform/audio/AudioSource.h"

namespace orbitone {

void RecordingFlow::start(RecordingSession::Start start) {
  if (AudioSource* source = start.playback.source) {
    source->stop();
    source->setTime(0.0f);
    source->play();
  }
  // The old session is still held by running_ while the new one starts, because start() reads its
  // saved playback settings and cancels it; the assignment then releases it.
  running_ = RecordingSession::start(std::move(start), running_.get());
}

bool RecordingFlow::stop(RecordingSession::FinishedHandler finished) {
  if (!recording()) return false;
  running_->onFinished(std::move(finished));
  running_->stop();
  keepUntilFinished(finishing_, std::move(running_));
  running_.reset();
  return true;
}

void RecordingFlow::cancel() {
  if (running_) running_->cancel();
  running_.reset();
}

std::shared_ptr<Recorder> RecordingFlow::recorder() const {
  return recording() ? running_->recorder() : nullptr;
}

std::shared_ptr<RecordingClock> RecordingFlow::clock() const {
  return recording() ? running_->clock() : nullptr;
}

std::shared_ptr<ListenerFeed> RecordingFlow::soundFeed() const {
  return recording() ? running_->soundFeed() : nullptr;
}

std::shared_ptr<CameraFeed> RecordingFlow::pictureFeed() const {
  return recording() ? running_->pictureFeed() : nullptr;
}

}  // namespace orbitone
