/*
 * Walks the scene for cameras, strokes and meshes, draws them in HDR into the target's scene
 * buffer, and lets the bloom pass write the final image. The public entry points all end in
 * drawScene(), which uploads the geometry once and then draws it for each live camera. attach()
 * runs this from a runtime's frame hooks, while writePng() renders one camera offscreen and saves
 * the result. Calls share the camera, stroke and mesh lists, so each new gathering replaces the
 * strokes and meshes of the one before.
 */
#include "platform/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/HdrBuffers.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/MeshPass.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Stroke.h"
#include "platform/render/StrokeBatch.h"

namespace orbitone {

Renderer::Renderer(GraphicsContext& context)
    : context_(&context),
      strokes_(std::make_unique<StrokeBatch>()),
      meshes_(std::make_unique<MeshPass>()),
      bloomPass_(std::make_unique<BloomPass>()) {
  cameras_.reserve(8);
}

// The hooks capture this renderer, so they are let go before its members are.
Renderer::~Renderer() {
  detach();
}

// Visits an object before its children, in child order. Returning early skips the whole branch, so
// an inactive parent hides its descendants too.
void Renderer::collect(SceneObject& object) {
  // Only the branches holding a camera or something to draw: a long song list costs nothing.
  if (!object.ownActive() || !object.holdsDrawn()) return;
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    if (auto* camera = dynamic_cast<Camera*>(component.get())) {
      cameras_.push_back(camera);
    } else if (auto* stroke = dynamic_cast<Stroke*>(component.get())) {
      if (!object.isDestroyed()) strokes_->add(*stroke);
    } else if (auto* mesh = dynamic_cast<MeshDrawable*>(component.get())) {
      if (!object.isDestroyed()) meshes_->add(*mesh);
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i));
}

void Renderer::renderCameras(Runtime& runtime, RenderTarget& target) {
  cameras_.clear();
  strokes_->clear();
  meshes_->clear();
  collect(runtime.root());
  // Insertion sort keeps equal depths in screen order and needs no scratch memory.
  for (std::size_t i = 1; i < cameras_.size(); ++i) {
    Camera* camera = cameras_[i];
    std::size_t j = i;
    // Strictly greater, so equal depths are not swapped: depths 1, 0, 1 become 0, 1, 1 with the
    // two 1s in their first order.
    while (j > 0 && cameras_[j - 1]->depth() > camera->depth()) {
      cameras_[j] = cameras_[j - 1];
      --j;
    }
    cameras_[j] = camera;
  }
  // The null root tells drawScene() that the lists are already gathered.
  drawScene(cameras_, target, nullptr);
}

// The last non-null camera decides which scene is gathered, so cameras passed together must belong
// to one runtime.
void Renderer::renderCameras(std::span<Camera* const> cameras, RenderTarget& target) {
  SceneObject* root = nullptr;
  for (Camera* camera : cameras)
    if (camera) root = &camera->object().runtime().root();
  drawScene(cameras, target, root);
}

void Renderer::renderCamera(Camera& camera, RenderTarget& target) {
  Camera* one[] = {&camera};
  renderCameras(std::span<Camera* const>(one), target);
}

void Renderer::drawScene(std::span<Camera* const> cameras, RenderTarget& target,
                         SceneObject* root) {
  if (root) {
    // Cameras were given: gather the strokes alone, without touching the caller's list.
    std::size_t keep = cameras_.size();
    strokes_->clear();
    meshes_->clear();
    collect(*root);
    // collect() also appended the cameras it met; this cuts them off again. With 2 held before and
    // 3 found, the list goes from 2 to 5 and back to 2.
    cameras_.resize(keep);
  }
  strokes_->upload();
  meshes_->upload();

  const int width = target.width();
  const int height = target.height();
  HdrBuffers& hdr = target.hdrBuffers();
  stats_ = {};
  stats_.strokes = static_cast<int>(strokes_->strokeCount());
  stats_.vertices = static_cast<int>(strokes_->vertexCount());
  stats_.meshes = static_cast<int>(meshes_->count());

  glBindFramebuffer(GL_FRAMEBUFFER, hdr.sceneFramebuffer());
  glViewport(0, 0, width, height);
  // glClear obeys the depth mask, so depth writing must be on before clearing. The black start
  // gives a first camera that clears nothing a defined background.
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (Camera* camera : cameras) {
    if (!camera || !camera->isLive()) continue;
    ++stats_.cameras;
    // The previous camera's ribbons left depth writing off, which would make the depth clear below
    // do nothing.
    glDepthMask(GL_TRUE);
    if (camera->clearMode() == Camera::ClearMode::Color) {
      glm::vec4 c = camera->clearColor();
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera->clearMode() == Camera::ClearMode::DepthOnly) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    const glm::mat4 viewMatrix = camera->viewMatrix();
    const glm::vec2 shift = target.centreShift();
    // Multiplied on the left, the shift is scaled by w and survives the perspective divide as a
    // plain screen offset. A shift of 0.5 in x on a target 1920 wide moves the picture 480 pixels
    // right.
    const glm::mat4 projection = glm::translate(glm::mat4(1.0f), glm::vec3(shift, 0.0f)) *
                                 camera->projectionMatrix(float(width) / float(height));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE for its source so that an opaque background stays opaque: drawing 0.25
    // over 1 gives 0.25 + 0.75 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Meshes first, opaque enough to write depth for the ribbons after them.
    stats_.drawCalls += meshes_->draw(viewMatrix, projection, camera->layerMask());
    // Ribbons blend over each other and over what is behind them; they test depth but do not
    // write it, so their soft edges never hide one another.
    glDepthMask(GL_FALSE);
    StrokeBatch::View view{
        viewMatrix,         projection, float(width), float(height), camera->orthographic(),
        camera->layerMask()};
    stats_.drawCalls += strokes_->draw(view);
  }
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);

  bloomPass_->apply(hdr, bloom_, target.framebuffer(), width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The hook keeps references to the runtime and the target, so both must outlive the attachment.
// Detaching first means a renderer serves one attachment at a time.
void Renderer::attach(Runtime& runtime, RenderTarget& target) {
  detach();
  attachedRuntime_ = &runtime;
  renderHook_ = runtime.addHook(FramePhase::Render, [this, &runtime, &target] {
    context_->makeCurrent();
    renderCameras(runtime, target);
  });
  // An offscreen target has nothing to present, so it gets the render hook alone.
  if (target.isWindow())
    presentHook_ = runtime.addHook(FramePhase::EndOfFrame, [this] { context_->present(); });
}

void Renderer::detach() {
  renderHook_.reset();
  presentHook_.reset();
  attachedRuntime_ = nullptr;
}

// Expects the GL context to be current already, unlike the render hook, which sees to that itself.
// The offscreen target and the pixel vector are kept between calls for reuse, and stats_
// afterwards describes this snapshot.
bool Renderer::writePng(const std::string& path, Camera& camera, int width, int height,
                        std::string* why) {
  if (width <= 0 || height <= 0) return false;
  if (!snapshotTarget_)
    snapshotTarget_ = std::make_unique<OffscreenTarget>(width, height);
  else
    snapshotTarget_->resize(width, height);
  renderCamera(camera, *snapshotTarget_);
  orbitone::readPixels(*snapshotTarget_, snapshot_);
  return writePngFile(path, snapshot_.data(), width, height, why);
}

}  // namespace orbitone
