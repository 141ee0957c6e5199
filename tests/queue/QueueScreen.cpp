/*
 * Drives the app core's screen for the queue tests. The constructor fixes the time step, records
 * the mixer's output through a tap, picks the needed parts out of the assembled screen and then
 * queues the given clips. After that, time moves only when a test steps frames or waits for files.
 */
#include "QueueScreen.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/audio/AudioListener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "player/Script.h"
#include "support/AudioFixtures.h"

namespace orbitone::test {

QueueScreen::QueueScreen(std::vector<ClipRef> clips, std::string storePath) {
  if (!core_.audio()) throw std::runtime_error("no headless mixer");
  runtime().clock().setSteppedDt(kFrame);
  // Room for 30 s of stereo at 48000 Hz; longer captures simply grow.
  captured_.reserve(48000 * 2 * 30);
  tap_ = core_.audio()->addTap([this](const float* samples, int count, int channels) {
    // The count is in frames, so it is multiplied by the channels to get the number of floats.
    captured_.insert(captured_.end(), samples,
                     samples + static_cast<std::ptrdiff_t>(count) * channels);
  });

  ScreenParts& parts = core_.screen();
  queue_ = parts.queue;
  ui_ = parts.queueScreen;
  source_ = queue_->audioManager->audioSource;
  mainSource_ = parts.songSource;
  title = ui_->title;
  timeNow = ui_->TimeNow;
  timeThen = ui_->TimeThen;
  durationBar = ui_->durationBar;
  playPauseImage = ui_->playPauseImage;
  volumePanel = ui_->volumePanel;
  volumeBar = parts.queueWidgets.volumeBar;
  itemTemplate = ui_->playlistMusicPrefab;
  if (!storePath.empty()) queue_->queueStorePath = std::move(storePath);
  for (const ClipRef& clip : clips) queue_->AddClip(clip, "/music/" + clip->name() + ".mp3");
}

QueueScreen::~QueueScreen() {
  // The tap's callback writes to captured_, which is declared later and so destroyed earlier.
  // Dropping the tap here ends the recording first.
  tap_.reset();
}

void QueueScreen::frames(int count) {
  runtime().stepFrames(count);
}

bool QueueScreen::waitForFiles(int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (queue_->pendingFiles() == 0) return true;
    runtime().step();
    // Stepping advances only the stepped clock; decoder threads need real time.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  // Catches files that finished during the last step.
  return queue_->pendingFiles() == 0;
}

SceneObject* QueueScreen::item(const ClipRef& clip) const {
  const auto found = ui_->items().find(clip);
  return found == ui_->items().end() ? nullptr : found->second;
}

bool QueueScreen::lit(const ClipRef& clip) const {
  SceneObject* i = item(clip);
  return i && i->componentInTree<Image>()->enabled();
}

// The clip must have an item. Its first button plays and its second removes; at() throws if the
// button is not there.
void QueueScreen::clickPlay(const ClipRef& clip) const {
  item(clip)->componentsInTree<Button>().at(0)->click();
}

void QueueScreen::clickRemove(const ClipRef& clip) const {
  item(clip)->componentsInTree<Button>().at(1)->click();
}

ClipRef toneClip(const std::string& name, double hz, double seconds) {
  return std::make_shared<AudioClip>(name, 2, 48000, makeTone(hz, seconds, 48000, 2));
}

}  // namespace orbitone::test
