/*
 * Runs the app core without a display and gives tests handles on its parts. The constructor taps
 * the mixer and copies the widget pointers out of the controller; after that, time moves only when
 * a test steps the runtime. The waiting helpers all rest on stepUntil.
 */
#include "PlayerScreen.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "support/AudioFixtures.h"

namespace orbitone::test {

PlayerScreen::PlayerScreen() {
  if (!core_.audio()) throw std::runtime_error("no headless mixer");
  // Room for a minute of stereo at 48 kHz, so that appending rarely has to reallocate.
  captured_.reserve(48000 * 2 * 60);
  tap_ = core_.audio()->addTap([this](const float* samples, int count, int channels) {
    captured_.insert(captured_.end(), samples,
                     samples + static_cast<std::ptrdiff_t>(count) * channels);
  });

  ScreenParts& parts = core_.screen();
  player_ = parts.script;
  source_ = parts.songSource;
  Script& p = *player_;
  songList = p.currentSongs;
  progress = p.ProgressSlider;
  download = p.DownloadProgress;
  currentTime = p.currentTime;
  totalTime = p.totalTime;
  songText = p.CurrentSongText;
  pitchText = p.pitchText;
  playButton = p.PlayButton;
  loading = p.loadObject;
  repeatOne = p.repeatOne;
  repeatAll = p.repeatAll;
}

PlayerScreen::~PlayerScreen() {
  // Members die in reverse order, captured_ before tap_, so the tap must go first or it could
  // outlive the buffer it writes to.
  tap_.reset();
}

void PlayerScreen::frames(int count) {
  runtime().stepFrames(count);
}

// The condition is tested before each step and once more after the last, so success on the final
// frame still counts.
bool PlayerScreen::stepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    runtime().step();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return done();
}

bool PlayerScreen::waitForClip(const std::string& name, int maxFrames) {
  return stepUntil([&] { return source_->clip() && source_->clip()->name() == name; }, maxFrames);
}

std::string PlayerScreen::entryText(std::size_t index) const {
  const std::string caption = player_->_songsList.at(index)->componentInTree<Label>()->text();
  // Two spaces mark where the length begins. Without them find gives npos and the whole caption is
  // returned.
  return caption.substr(0, caption.find("  "));
}

void PlayerScreen::clickEntry(std::size_t index) {
  player_->_songsList.at(index)->component<Button>()->click();
}

StereoLevels rmsLevels(const std::vector<float>& interleaved) {
  return {rms(channelOf(interleaved, 2, 0)), rms(channelOf(interleaved, 2, 1))};
}

}  // namespace orbitone::test
