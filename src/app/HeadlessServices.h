#pragma once
// What a headless run offers beyond the control protocol's core: PNG snapshots of a camera
// (through an EGL surfaceless context made on first use) and WAV captures of the listener's mix.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Runtime.h"

namespace orbitone {

class AppCore;
class ControlSession;
class Recorder;
class Runtime;
class ListenerFeed;
class SteppedClock;
struct ScreenParts;

class HeadlessServices {
 public:
  explicit HeadlessServices(AppCore& core);
  ~HeadlessServices();

  // Registers "snapshot" and "capture" with the session.
  void install(ControlSession& session);

  nlohmann::json snapshot(const nlohmann::json& request);
  nlohmann::json capture(const nlohmann::json& request);

 private:
  void stopCapture(nlohmann::json& answer);
  void endCaptureFeed();
  void reportFailedCapture(nlohmann::json& answer);

  AppCore& core_;
  Runtime& runtime_;
  ScreenParts& parts_;
  std::shared_ptr<Recorder> capture_;
  std::shared_ptr<SteppedClock> captureClock_;
  std::unique_ptr<ListenerFeed> captureFeed_;
  FrameHook clockHook_;
};

}  // namespace orbitone
