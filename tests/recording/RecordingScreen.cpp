#include "RecordingScreen.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/media/CameraFeed.h"
#include "support/AudioFixtures.h"

namespace orbitone::test {

RecordingScreen::RecordingScreen() {
  AudioEngine::Options options;
  options.hrtf = false;
  engine_ = AudioEngine::create(options);
  runtime_ = std::make_unique<Runtime>(FrameClock::Mode::Stepped, kFrameSeconds);
  engine_->attach(*runtime_);
  context_ = GraphicsContext::createHeadless();
  if (context_) {
    context_->makeCurrent();
    renderer_ = std::make_unique<Renderer>(*context_);
    runtime_->setRenderer(renderer_.get());
  }

  Runtime& rt = *runtime_;
  SceneObject* cameraObject = rt.createObject("MainCamera");
  cameraObject->setLocalPosition({0.0f, 0.0f, -10.0f});
  camera_ = cameraObject->add<Camera>();
  camera_->setClearColor({0.1f, 0.2f, 0.6f, 1.0f});
  listener_ = cameraObject->add<AudioListener>();
  source_ = rt.createObject("Source")->add<AudioSource>();

  SceneObject* canvas = rt.createObject("Canvas");
  auto object = [&](const char* name) { return rt.createObject(name, canvas); };
  auto button = [&](const char* name) { return object(name)->add<Button>(); };
  auto label = [&](const char* name) { return object(name)->add<Label>(); };
  videoStop = button("VideoStop");
  videoStop->setInteractable(false);
  videoCancel = button("VideoCancel");
  videoCancel->object().setActive(false);
  videoBack = object("VideoBack");
  videoIndicator = object("VideoIndicator");
  videoIndicator->setActive(false);
  videoShareSave = {button("VideoShare"), button("VideoSave")};
  videoTime = label("VideoTime");
  audioStop = button("AudioStop");
  audioStop->setInteractable(false);
  audioCancel = object("AudioCancel");
  audioCancel->setActive(false);
  audioBack = object("AudioBack");
  audioIndicator = object("AudioIndicator");
  audioIndicator->setActive(false);
  audioShareSave = {button("AudioShare"), button("AudioSave")};
  audioTime = label("AudioTime");

  player_ = rt.createObject("Player")->add<Script>();
  Script& p = *player_;
  p.audioPlayer = source_;
  p.audioListener = listener_;
  p.videoStopButton = videoStop;
  p.videocancelButton = videoCancel;
  p.backButtonVideo = videoBack;
  p.recording_Progress_Indicator = videoIndicator;
  p.SaveAndShareButtons = videoShareSave;
  p.videoRecTime = videoTime;
  p.stopButton = audioStop;
  p.cancelAudioRecord = audioCancel;
  p.AudiobackButton = audioBack;
  p.AudioProgressIndicator = audioIndicator;
  p.AudioShareSaveButtons = audioShareSave;
  p.audiorecTime = audioTime;
  p.changeTab = [this](const std::string& tab) { tabsShown.push_back(tab); };

  queueVideoIndicator = object("QueueVideoIndicator");
  queueVideoIndicator->setActive(false);
  queueVideoShareSave = {button("QueueVideoShare"), button("QueueVideoSave")};
  queueAudioIndicator = object("QueueAudioIndicator");
  queueAudioIndicator->setActive(false);
  queueAudioShareSave = {button("QueueAudioShare"), button("QueueAudioSave")};
  SceneObject* queueObject = rt.createObject("QueueSource");
  queueSource_ = queueObject->add<AudioSource>();
  auto* wrapper = queueObject->add<_AudioManager>();
  wrapper->audioSource = queueSource_;
  queue_ = rt.createObject("Queue")->add<MusicManager>();
  MusicManager& q = *queue_;
  q.audioManager = wrapper;
  q.audioListener = listener_;
  q.script = player_;
  q.recording_Progress_Indicator = queueVideoIndicator;
  q.SaveAndShareButtons = queueVideoShareSave;
  q.AudioProgressIndicator = queueAudioIndicator;
  q.AudioShareSaveButtons = queueAudioShareSave;
  frames(1);
}

RecordingScreen::~RecordingScreen() {
  // Camera feeds let go of their GL objects with the player, so the context goes last.
  if (context_) context_->makeCurrent();
  runtime_.reset();
  engine_->detach();
  renderer_.reset();
  context_.reset();
}

bool RecordingScreen::stepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

ClipRef RecordingScreen::play(const std::string& path) {
  auto request = loadAndWait("file://" + path, AudioType::MPEG);
  if (!request->done() || !request->clip()) throw std::runtime_error("song did not load: " + path);
  source_->setClip(request->clip());
  source_->play();
  frames(1);
  return request->clip();
}

ClipRef RecordingScreen::queueClip(const std::string& path) {
  auto request = loadAndWait("file://" + path, AudioType::MPEG);
  if (!request->done() || !request->clip()) throw std::runtime_error("clip did not load: " + path);
  queue_->musics = {request->clip()};
  queue_->musicIndex = 0;
  queue_->audioManager->Play(request->clip());
  frames(1);
  return request->clip();
}

}  // namespace orbitone::test
