#include "QueueScreen.h"

#include <chrono>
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
  engine_ = AudioEngine::create();
  runtime_ = std::make_unique<Runtime>();
  runtime_->clock().setSteppedDt(kFrame);
  engine_->attach(*runtime_);
  captured_.reserve(48000 * 2 * 30);
  tap_ = engine_->addTap([this](const float* samples, int count, int channels) {
    captured_.insert(captured_.end(), samples,
                     samples + static_cast<std::ptrdiff_t>(count) * channels);
  });

  Runtime& rt = *runtime_;
  rt.createObject("Listener")->add<AudioListener>();
  SceneObject* speaker = rt.createObject("QueueSpeaker");
  source_ = speaker->add<AudioSource>();
  auto* audio = speaker->add<_AudioManager>();
  audio->audioSource = source_;
  SceneObject* mainPlayer = rt.createObject("Player");
  mainSource_ = mainPlayer->add<AudioSource>();
  auto* script = mainPlayer->add<Script>();
  script->audioPlayer = mainSource_;
  // Only its source is read here; the main player itself does not run.
  script->setEnabled(false);

  SceneObject* canvas = rt.createObject("Canvas");
  auto label = [&](const char* name) { return rt.createObject(name, canvas)->add<Label>(); };
  title = label("Title");
  timeNow = label("TimeNow");
  timeThen = label("TimeThen");
  durationBar = rt.createObject("Duration", canvas)->add<Slider>(0.0f, 1.0f, 0.0f);
  playPauseImage = rt.createObject("PlayPause", canvas)->add<Image>();
  volumePanel = rt.createObject("VolumePanel", canvas);
  volumeBar = rt.createObject("VolumeBar", volumePanel)->add<Slider>(0.0f, 100.0f, 0.0f);
  volumePanel->setActive(false);
  SceneObject* content = rt.createObject("Content", canvas);
  SceneObject* templates = rt.createObject("Templates", canvas);
  templates->setActive(false);
  itemTemplate = rt.createObject("Item", templates);
  itemTemplate->setLocalPosition(glm::vec3(0.0f, -20.0f, 0.0f));
  itemTemplate->setLocalScale(glm::vec3(0.5f));
  rt.createObject("Name", itemTemplate)->add<Label>();
  rt.createObject("Length", itemTemplate)->add<Label>();
  rt.createObject("Play", itemTemplate)->add<Button>();
  rt.createObject("Remove", itemTemplate)->add<Button>();
  rt.createObject("Lit", itemTemplate)->add<Image>();

  queue_ = rt.createObject("Queue", canvas)->add<MusicManager>();
  ui_ = queue_->object().add<UIManager>();
  queue_->audioManager = audio;
  queue_->uiManager = ui_;
  queue_->script = script;
  queue_->queueStorePath = std::move(storePath);
  ui_->musicManager = queue_;
  ui_->title = title;
  ui_->TimeNow = timeNow;
  ui_->TimeThen = timeThen;
  ui_->durationBar = durationBar;
  ui_->playPauseImage = playPauseImage;
  ui_->playPause[0] = Sprite{"play"};
  ui_->playPause[1] = Sprite{"pause"};
  ui_->volumePanel = volumePanel;
  ui_->playlistContent = content;
  ui_->playlistMusicPrefab = itemTemplate;
  volumeBar->addChangeHandler([this](float) { ui_->SetVolume(*volumeBar); });
  durationBar->addChangeHandler([this](float) { ui_->SetDuration(*durationBar); });
  for (const ClipRef& clip : clips) queue_->AddClip(clip, "/music/" + clip->name() + ".mp3");
}

QueueScreen::~QueueScreen() {
  tap_.reset();
  runtime_.reset();
  engine_->detach();
}

void QueueScreen::frames(int count) {
  runtime_->stepFrames(count);
}

bool QueueScreen::waitForFiles(int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (queue_->pendingFiles() == 0) return true;
    runtime_->step();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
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
