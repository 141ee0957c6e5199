#include "PlayerScreen.h"

#include <chrono>
#include <thread>

#include "platform/audio/SpatialAudioSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "support/AudioFixtures.h"

namespace orbitone::test {

PlayerScreen::PlayerScreen() {
  engine_ = AudioEngine::create();
  runtime_ = std::make_unique<Runtime>();
  engine_->attach(*runtime_);
  captured_.reserve(48000 * 2 * 60);
  tap_ = engine_->addTap([this](const float* samples, int count, int channels) {
    captured_.insert(captured_.end(), samples,
                     samples + static_cast<std::ptrdiff_t>(count) * channels);
  });

  Runtime& rt = *runtime_;
  SceneObject* canvas = rt.createObject("Canvas");
  songList = rt.createObject("SongList", canvas);
  SceneObject* entryTemplate = rt.createObject("SongButton", canvas);
  entryTemplate->add<Button>();
  rt.createObject("Text", entryTemplate)->add<Label>("Song");

  auto label = [&](const char* name) { return rt.createObject(name, canvas)->add<Label>(); };
  currentTime = label("CurrentTime");
  totalTime = label("TotalTime");
  songText = label("SongName");
  pitchText = label("Pitch");
  playButton = rt.createObject("PlayButton", canvas)->add<Image>();
  progress = rt.createObject("Progress", canvas)->add<Slider>(0.0f, 1.0f, 0.0f);
  download = rt.createObject("Download", canvas)->add<Slider>(0.0f, 1.0f, 0.0f);
  loading = rt.createObject("Loading", canvas);
  loading->setActive(false);
  repeatOne = rt.createObject("RepeatOne", canvas);
  repeatOne->setActive(false);
  repeatAll = rt.createObject("RepeatAll", canvas);

  rt.createObject("Listener")->add<AudioListener>();
  source_ = rt.createObject("Source")->add<AudioSource>();
  source_->object().add<SpatialAudioSettings>();

  player_ = rt.createObject("Player")->add<Script>();
  Script& p = *player_;
  p.currentSongs = songList;
  p.audioPlayer = source_;
  p.songButton = entryTemplate;
  p.ProgressSlider = progress;
  p.DownloadProgress = download;
  p.currentTime = currentTime;
  p.totalTime = totalTime;
  p.CurrentSongText = songText;
  p.pitchText = pitchText;
  p.PlayButton = playButton;
  p.PlaySprite = Sprite{"play"};
  p.PauseSprite = Sprite{"pause"};
  p.loadObject = loading;
  p.repeatOne = repeatOne;
  p.repeatAll = repeatAll;
  progress->addPressHandler([&p] { p.OnSelectProgress(true); });
  progress->addReleaseHandler([&p] { p.OnSelectProgress(false); });
}

PlayerScreen::~PlayerScreen() {
  tap_.reset();
  runtime_.reset();
  engine_->detach();
}

void PlayerScreen::frames(int count) {
  runtime_->stepFrames(count);
}

bool PlayerScreen::stepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    runtime_->step();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return done();
}

bool PlayerScreen::waitForClip(const std::string& name, int maxFrames) {
  return stepUntil([&] { return source_->clip() && source_->clip()->name() == name; }, maxFrames);
}

std::string PlayerScreen::entryText(std::size_t index) const {
  return player_->_songsList.at(index)->componentInTree<Label>()->text();
}

void PlayerScreen::clickEntry(std::size_t index) {
  player_->_songsList.at(index)->component<Button>()->click();
}

StereoLevels rmsLevels(const std::vector<float>& interleaved) {
  return {rms(channelOf(interleaved, 2, 0)), rms(channelOf(interleaved, 2, 1))};
}

}  // namespace orbitone::test
