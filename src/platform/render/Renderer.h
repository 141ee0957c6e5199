#pragma once
// Draws the screen: every enabled camera on an active object, in ascending depth, into the
// window or an offscreen target, with the meshes and strokes of active objects, then bloom and
// tone mapping.
// GL objects are made once and reused; a frame allocates nothing once its buffers have grown.
// All calls need the renderer's context current; destroy the renderer before the context.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/BloomPass.h"
#include "platform/render/PixelReadback.h"

namespace orbitone {

class Camera;
class GraphicsContext;
class LineStroke;
class OffscreenTarget;
class RenderTarget;
class MeshPass;
class StrokeBatch;

struct RenderStats {
  int cameras = 0;
  int strokes = 0;
  int meshes = 0;
  int vertices = 0;
  int drawCalls = 0;
};

class Renderer {
 public:
  explicit Renderer(GraphicsContext& context);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  GraphicsContext& context() const { return *context_; }
  BloomSettings& bloom() { return bloom_; }

  // Every enabled camera of the runtime's screen. With none, the target is cleared to black.
  void renderCameras(Runtime& runtime, RenderTarget& target);
  // Just these cameras (in the given order; disabled ones are skipped), e.g. a recorder's.
  void renderCameras(std::span<Camera* const> cameras, RenderTarget& target);
  void renderCamera(Camera& camera, RenderTarget& target);

  // Renders the screen into `target` in every frame's Render phase; a window target is shown
  // at the end of the frame, after the Present hooks have drawn their overlays.
  void attach(Runtime& runtime, RenderTarget& target);
  void detach();

  void readPixels(const RenderTarget& target, std::vector<std::uint8_t>& out) const {
    orbitone::readPixels(target, out);
  }
  // Renders what `camera` sees at width x height and writes it as a PNG. False on failure.
  bool writePng(const std::string& path, Camera& camera, int width, int height,
                std::string* why = nullptr);

  const RenderStats& lastStats() const { return stats_; }

 private:
  void collect(SceneObject& object);
  void drawScene(std::span<Camera* const> cameras, RenderTarget& target, SceneObject* root);

  GraphicsContext* context_;
  BloomSettings bloom_;
  std::unique_ptr<StrokeBatch> strokes_;
  std::unique_ptr<MeshPass> meshes_;
  std::unique_ptr<BloomPass> bloomPass_;
  std::unique_ptr<OffscreenTarget> snapshotTarget_;
  std::vector<Camera*> cameras_;        // reused every frame
  std::vector<std::uint8_t> snapshot_;  // reused by writePng
  RenderStats stats_;
  Runtime* attachedRuntime_ = nullptr;
  FrameHook renderHook_;
  FrameHook presentHook_;
};

}  // namespace orbitone
