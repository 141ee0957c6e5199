// The elapsed time of the main player's recordings.
#include <cmath>
#include <memory>

#include "platform/media/Recorder.h"
#include "platform/media/RecordingClock.h"
#include "platform/ui/Label.h"
#include "player/Script.h"
#include "player/TimeText.h"

namespace orbitone {

Routine Script::CountRecordingSecond() {
  co_await waitSeconds(1.0);
  ++timeElaspsedRecord;
}

Routine Script::ShowRecordingTime(Label* label, std::weak_ptr<Recorder> recorder,
                                  std::shared_ptr<RecordingClock> clock) {
  if (!label || !clock) co_return;
  // Runs while this recording is the one running; the label then keeps the time it reached.
  auto stillRunning = [this, recorder] {
    const std::shared_ptr<Recorder> current = recorder.lock();
    return current && (current == camrecorder() || current == Audiorecorder());
  };
  double shownSecond = -1.0;
  while (stillRunning()) {
    const double second = std::floor(clock->seconds());
    if (second != shownSecond) {
      label->setText(FormatTimeText(static_cast<float>(second)));
      shownSecond = second;
    }
    co_await nextFrame();
  }
}

}  // namespace orbitone
