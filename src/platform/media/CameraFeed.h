#pragma once
// Renders the given cameras at the recorder's frame size once per frame of their runtime (only
// the frames the recorder's frame rate keeps), copies the pictures back without stalling the GPU
// and hands each one to the recorder, from creation until dispose(). With a CPU renderer set for
// feeds, frames are drawn without GL straight into the encoder's YUV planes instead.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/media/Recorder.h"
#include "platform/media/RecordingClock.h"

namespace orbitone {

class Camera;
class CpuRenderer;
class OffscreenTarget;
class PixelReadback;
class Renderer;

class CameraFeed {
 public:
  // Without a `renderer`, the cameras' runtime's renderer draws: its CPU renderer when it has
  // one (offline renders), else its GL renderer.
  CameraFeed(std::shared_ptr<Recorder> recorder, std::shared_ptr<RecordingClock> clock,
             std::vector<Camera*> cameras, Renderer* renderer = nullptr);
  ~CameraFeed();
  CameraFeed(const CameraFeed&) = delete;
  CameraFeed& operator=(const CameraFeed&) = delete;

  // Hands over the pictures still being copied back, then stops. Repeating it does nothing.
  // Needs the renderer's GL context current, like every frame of the feed.
  void dispose();
  bool disposed() const { return !recorder_; }

  // Frames handed to the recorder so far.
  std::int64_t framesDelivered() const { return delivered_; }

 private:
  void onRenderPhase();
  void onCpuRenderPhase();
  void deliverReady(bool wait);

  std::shared_ptr<Recorder> recorder_;
  std::shared_ptr<RecordingClock> clock_;
  std::vector<Camera*> cameras_;
  Renderer* renderer_ = nullptr;
  CpuRenderer* cpu_ = nullptr;
  Runtime* runtime_ = nullptr;
  FrameHook hook_;
  std::unique_ptr<OffscreenTarget> target_;
  std::unique_ptr<PixelReadback> readback_;
  std::vector<std::uint8_t> pixels_;  // reused for every read-back
  std::int64_t lastRequestedFrame_ = -1;
  std::int64_t delivered_ = 0;
};

}  // namespace orbitone
