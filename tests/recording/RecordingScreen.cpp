/*
 * Builds a headless screen on a stepped clock and drives it for recording tests. The constructor
 * creates the graphics context, hands it to the core, then copies the widgets of both players into
 * public members and steps one frame. Songs start through play or queueClip, which throw when
 * loading fails, and time moves on through frames or stepUntil.
 */
#include "RecordingScreen.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "support/AudioFixtures.h"

namespace orbitone::test {

RecordingScreen::RecordingScreen() {
  context_ = GraphicsContext::createHeadless();
  AppCore::Options options;
  options.clock = FrameClock::Mode::Stepped;
  options.audio.device = AudioEngine::Device::Headless;
  options.graphics = context_.get();
  core_ = std::make_unique<AppCore>(options);
  if (!core_->audio()) throw std::runtime_error("no headless mixer");

  Script& p = player();
  videoStop = p.videoStopButton;
  videoCancel = p.videocancelButton;
  videoBack = p.backButtonVideo;
  videoIndicator = p.recording_Progress_Indicator;
  videoShareSave = p.SaveAndShareButtons;
  videoTime = p.videoRecTime;
  audioStop = p.stopButton;
  audioCancel = p.cancelAudioRecord;
  audioBack = p.AudiobackButton;
  audioIndicator = p.AudioProgressIndicator;
  audioShareSave = p.AudioShareSaveButtons;
  audioTime = p.audiorecTime;
  p.links.changeTab = [this](const std::string& tab) { tabsShown.push_back(tab); };

  MusicManager& q = queue();
  queueVideoIndicator = q.recording_Progress_Indicator;
  queueVideoShareSave = q.SaveAndShareButtons;
  queueAudioIndicator = q.AudioProgressIndicator;
  queueAudioShareSave = q.AudioShareSaveButtons;
  frames(1);
}

RecordingScreen::~RecordingScreen() {
  // The core makes the context current while its screen lets go of the feeds' GL objects.
  core_.reset();
  context_.reset();
}

// The condition is checked before each step and once more after the last, so one that already
// holds costs no frame. Each round moves stepped time by 1/48 s and sleeps 2 ms; the default 20000
// frames are about 417 s of stepped time and at least 40 s of wall time.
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
  source().setClip(request->clip());
  source().play();
  frames(1);
  return request->clip();
}

ClipRef RecordingScreen::queueClip(const std::string& path) {
  auto request = loadAndWait("file://" + path, AudioType::MPEG);
  if (!request->done() || !request->clip()) throw std::runtime_error("clip did not load: " + path);
  // The list and index are set before Play so that the clip is the queue's current one.
  queue().musics = {request->clip()};
  queue().musicIndex = 0;
  queue().audioManager->Play(request->clip());
  frames(1);
  return request->clip();
}

}  // namespace orbitone::test

namespace orbitone::test {

void RecordingScreen::openVideoWindow() {
  parts().recordPanels->TakeMeToRecVid();
  frames(1);
}

}  // namespace orbitone::test
