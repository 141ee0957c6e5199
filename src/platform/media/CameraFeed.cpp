/*
 * Draws the cameras from a Render-phase hook and passes the pictures to the recorder, stamped with
 * the recording clock's time. The GL path draws offscreen and requests a copy, which a later phase
 * or dispose delivers; the CPU path paints into the recorder's planes directly. A null recorder_
 * means disposed, and the constructor clears it when there is nothing to film, so no hook is set
 * then.
 */
#include "platform/media/CameraFeed.h"

#include <algorithm>
#include <bit>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/CpuRenderer.h"
#include "platform/render/PixelReadback.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

namespace orbitone {

namespace {
// Copies in flight: with three, the GPU has two frames to finish a copy before we need a slot.
constexpr int kReadbackSlots = 3;
}  // namespace

CameraFeed::CameraFeed(std::shared_ptr<Recorder> recorder, std::shared_ptr<RecordingClock> clock,
                       std::vector<Camera*> cameras, Renderer* renderer)
    : recorder_(std::move(recorder)),
      clock_(std::move(clock)),
      cameras_(std::move(cameras)),
      renderer_(renderer),
      cpu_(nullptr) {
  // Null entries go first, because the runtime is taken from the front camera.
  std::erase(cameras_, nullptr);
  if (!renderer_ && !cameras_.empty()) {
    const Runtime& runtime = cameras_.front()->runtime();
    cpu_ = runtime.cpuRenderer();
    if (!cpu_) renderer_ = runtime.renderer();
  }
  if (!recorder_ || !clock_ || recorder_->frameWidth() <= 0) {
    recorder_.reset();  // a sound-only recording takes no pictures
    return;
  }
  if ((!renderer_ && !cpu_) || cameras_.empty()) {
    logWarning("Recording ", recorder_->path(),
               " gets no picture: ", renderer_ || cpu_ ? "no camera given" : "no renderer");
    recorder_.reset();
    return;
  }
  runtime_ = &cameras_.front()->runtime();
  if (cpu_) {
    hook_ = runtime_->addHook(FramePhase::Render, [this] { onCpuRenderPhase(); });
    return;
  }
  target_ = std::make_unique<OffscreenTarget>(recorder_->frameWidth(), recorder_->frameHeight());
  readback_ = std::make_unique<PixelReadback>(kReadbackSlots);
  hook_ = runtime_->addHook(FramePhase::Render, [this] { onRenderPhase(); });
}

CameraFeed::~CameraFeed() {
  dispose();
}

void CameraFeed::onRenderPhase() {
  // Finished copies are handed over first, which makes room for this frame's request.
  deliverReady(false);
  const double now = clock_->seconds();
  const std::int64_t frame = recorder_->frameIndexAt(now);
  // A faster frame loop renders only the frames the recording keeps.
  if (frame <= lastRequestedFrame_ || !recorder_->wantsFrameAt(now)) return;
  renderer_->renderCameras(cameras_, *target_);
  // The time travels with the copy as the bits of the double, so a picture keeps the time it was
  // drawn at however late it arrives. If the request is refused, lastRequestedFrame_ stays, and
  // the next phase may try the same index again.
  if (readback_->request(*target_, std::bit_cast<std::uint64_t>(now))) {
    lastRequestedFrame_ = frame;
  }
}

void CameraFeed::onCpuRenderPhase() {
  const double now = clock_->seconds();
  if (!recorder_->wantsFrameAt(now)) return;
  const RecordingFormat& format = recorder_->format();
  auto paint = [this, &format](const YuvPlanes& planes) {
    cpu_->renderCameras(cameras_, format.encodedWidth(), format.encodedHeight());
    cpu_->writeYuv(planes);
  };
  if (recorder_->addYuvFrame(now, paint)) ++delivered_;
}

void CameraFeed::deliverReady(bool wait) {
  ReadbackInfo info;
  // Without `wait` this stops at the first copy that is not ready and leaves the rest for the next
  // phase.
  while (readback_->pending() > 0 && readback_->takeReady(pixels_, &info, wait)) {
    recorder_->addFrame(pixels_.data(), static_cast<std::ptrdiff_t>(info.width) * 4,
                        std::bit_cast<double>(info.tag));
    ++delivered_;
  }
}

void CameraFeed::dispose() {
  if (!recorder_) return;
  // The hook goes first so that no render phase meets a half-dismantled feed; the last copies are
  // then delivered while the recorder is still held.
  hook_.reset();
  if (readback_) deliverReady(true);
  readback_.reset();
  target_.reset();
  recorder_.reset();
  clock_.reset();
  cameras_.clear();
}

}  // namespace orbitone
