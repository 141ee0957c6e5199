#pragma once
// Where cameras draw: the window's back buffer or an offscreen image of any size. Either way the
// renderer first draws in HDR into buffers the target keeps (made once, remade on a resize),
// then blooms and tone-maps into the target's 8-bit RGBA image.
#include <glm/vec2.hpp>
#include <memory>

namespace orbitone {

class GraphicsContext;
class HdrBuffers;

class RenderTarget {
 public:
  virtual ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  virtual int width() const = 0;
  virtual int height() const = 0;
  // The GL framebuffer holding the final image (0 for the window).
  virtual unsigned framebuffer() const = 0;
  virtual bool isWindow() const { return false; }

  // The renderer's intermediate buffers for this target, sized to it.
  HdrBuffers& hdrBuffers();

  // Moves the picture's centre by this fraction of the target's half size (x right, y up): the
  // window centres the visuals in the part its panels leave free.
  glm::vec2 centreShift() const { return centreShift_; }
  void setCentreShift(glm::vec2 shift) { centreShift_ = shift; }

 protected:
  RenderTarget();

 private:
  std::unique_ptr<HdrBuffers> hdr_;
  glm::vec2 centreShift_{0.0f};
};

// An 8-bit RGBA colour texture with its framebuffer.
class OffscreenTarget final : public RenderTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget() override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  unsigned framebuffer() const override { return framebuffer_; }
  unsigned colorTexture() const { return color_; }
  void resize(int width, int height);

 private:
  void create();
  void release();

  int width_;
  int height_;
  unsigned framebuffer_ = 0;
  unsigned color_ = 0;
};

// The window's drawable; its size follows the window.
class WindowTarget final : public RenderTarget {
 public:
  explicit WindowTarget(GraphicsContext& context) : context_(&context) {}

  int width() const override;
  int height() const override;
  unsigned framebuffer() const override { return 0; }
  bool isWindow() const override { return true; }
  GraphicsContext& context() const { return *context_; }

 private:
  GraphicsContext* context_;
};

}  // namespace orbitone
