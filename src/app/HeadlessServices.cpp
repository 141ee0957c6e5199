#include "app/HeadlessServices.h"

#include <chrono>
#include <thread>

#include "platform/audio/AudioEngine.h"
#include "platform/control/ControlError.h"
#include "platform/control/ControlSession.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/media/ListenerFeed.h"
#include "platform/media/RecordingClock.h"
#include "platform/media/RecordingResult.h"
#include "platform/media/RecordingSources.h"
#include "platform/media/WaveRecorder.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/storage/FileSystem.h"
#include "screen/AppCore.h"

namespace orbitone {

namespace {

Camera* findCamera(Runtime& runtime, ScreenParts& parts, const std::string& name) {
  // No name: the camera a recording would take now (on the visualizer tab that is the Koch box
  // camera), so a snapshot frames the scene as a recording of it does.
  if (name.empty()) {
    Camera* recorded = currentMainCamera(runtime);
    return recorded ? recorded : parts.mainCamera;
  }
  for (Camera* c : runtime.root().componentsInTree<Camera>())
    if (c->object().name() == name || c->object().path() == name) return c;
  return nullptr;
}

// The client's path, against the app's working folder; a folder removed under the run is the
// request's error.
std::string absolutePath(const std::string& path) {
  std::string why;
  std::string absolute = fs::absolutePath(path, &why);
  if (absolute.empty()) throw ControlError("cannot use \"" + path + "\": " + why);
  return absolute;
}

}  // namespace

// Keeps references only, so the core must outlive this object.
HeadlessServices::HeadlessServices(AppCore& core)
    : core_(core), runtime_(core.runtime()), parts_(core.screen()) {}

// A capture still running here is cancelled, not finished; its feed goes first because it was
// built on the recorder.
HeadlessServices::~HeadlessServices() {
  if (captureFeed_) captureFeed_->dispose();
  if (capture_) capture_->cancel();
}

// The handlers hold this object's address, so it must stay alive for as long as the session may
// call them.
void HeadlessServices::install(ControlSession& session) {
  session.setCommandHandler("snapshot", [this](const nlohmann::json& r) { return snapshot(r); });
  session.setCommandHandler("capture", [this](const nlohmann::json& r) { return capture(r); });
  session.setStepObserver([this](nlohmann::json& answer) { reportFailedCapture(answer); });
}

nlohmann::json HeadlessServices::snapshot(const nlohmann::json& request) {
  if (!request.contains("path") || !request["path"].is_string())
    throw ControlError("snapshot needs a \"path\"");
  std::string camera = request.value("camera", std::string());
  int width = request.value("width", 640);
  int height = request.value("height", 480);
  // Checked before the camera and renderer are looked up, so a bad size is reported first.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
    throw ControlError("snapshot size must be within 1..8192");
  Camera* cam = findCamera(runtime_, parts_, camera);
  if (!cam) throw ControlError("no camera \"" + camera + "\"");
  Renderer* r = core_.renderer();
  if (!r) throw ControlError("no GL context for snapshots");
  std::string path = absolutePath(request["path"].get<std::string>());
  if (std::string why; !r->writePng(path, *cam, width, height, &why))
    throw ControlError("could not write " + path + ": " + why);
  return {{"path", path}};
}

nlohmann::json HeadlessServices::capture(const nlohmann::json& request) {
  nlohmann::json answer = nlohmann::json::object();
  // Stop takes precedence: a "path" in the same request is ignored.
  if (request.value("stop", false)) {
    if (!capture_) throw ControlError("no capture is running");
    stopCapture(answer);
    return answer;
  }
  if (!request.contains("path") || !request["path"].is_string())
    throw ControlError("capture needs a \"path\" or \"stop\":true");
  if (capture_) throw ControlError("a capture is already running");
  AudioEngine* engine = core_.audio();
  if (!engine) throw ControlError("no audio mixer to capture");
  std::string path = absolutePath(request["path"].get<std::string>());
  auto recorder = std::make_shared<WaveRecorder>(path, engine->sampleRate(), engine->channels());
  // A file that cannot be made (a folder, no permission) is this request's error.
  if (!recorder->waitUntilOpen())
    throw ControlError("capture failed: " + recorder->result()->error());
  // Stored only once the file is open, so a failed start leaves no capture behind and the next
  // request can try again.
  capture_ = std::move(recorder);
  capture_->setAudioSourceRate(engine->sampleRate());
  captureClock_ = std::make_shared<SteppedClock>();
  auto clock = captureClock_;
  Runtime* runtime = &runtime_;
  // The hook shares ownership of the clock and moves it in the Input phase by each frame's raw
  // delta time, so the capture's time advances with stepped frames, not wall time.
  clockHook_ = runtime_.addHook(
      FramePhase::Input, [clock, runtime] { clock->advance(runtime->clock().rawDeltaTime()); });
  captureFeed_ = std::make_unique<ListenerFeed>(capture_, captureClock_, parts_.listener);
  answer["path"] = path;
  return answer;
}

// Does not test for null: call it only while a capture is held.
void HeadlessServices::endCaptureFeed() {
  captureFeed_->dispose();
  captureFeed_.reset();
  clockHook_.reset();
}

void HeadlessServices::reportFailedCapture(nlohmann::json& answer) {
  // stopCapture drops the recorder it finishes, so a held one whose result is done has ended
  // without being asked to.
  if (!capture_ || !capture_->result()->done()) return;
  // The frames just run wrote the sound that could not be stored (a full disk): the capture
  // is over, and a new one may start.
  answer["captureError"] = "capture failed: " + capture_->result()->error();
  endCaptureFeed();
  capture_.reset();
}

void HeadlessServices::stopCapture(nlohmann::json& answer) {
  endCaptureFeed();
  // The wait below allows 2000 pauses of 5 ms, at least 10 seconds, before it counts as timed out.
  // No frames are stepped meanwhile.
  auto result = capture_->finish();
  // A WAV file finishes in milliseconds; the answer carries its path.
  for (int i = 0; i < 2000 && !result->done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Released before the result is judged, so a new capture can start even when this one failed or
  // timed out.
  capture_.reset();
  if (!result->succeeded())
    throw ControlError("capture failed: " + (result->done() ? result->error() : "timed out"));
  answer["path"] = result->path();
}

}  // namespace orbitone
