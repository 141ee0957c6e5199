/*
 * Gives renderer tests a small scene and a way to ask what ended up at a world position. A test
 * adds objects to runtime, render() draws them into target and returns the pixels as a Picture,
 * and pixelOf() projects a world point through the same camera and target size to find the pixel
 * to check. Runtime, renderer, target and camera are new for each test, while the context is
 * static and shared. A test may replace target, and later calls follow the new size.
 */
#pragma once
// A headless GL context shared by the renderer tests (made once per test binary), a fresh
// screen per test with a camera at z = -10 looking down +Z, and helpers to read the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LineStroke.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

namespace orbitone::test {

// Ints instead of bytes, so gtest prints channel values as numbers and not as characters.
struct Rgba {
  int r, g, b, a;
  int brightest() const { return std::max(r, std::max(g, b)); }
};

class Picture {
 public:
  Picture() = default;
  Picture(std::vector<std::uint8_t> pixels, int width, int height)
      : pixels_(std::move(pixels)), width_(width), height_(height) {}
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& bytes() const { return pixels_; }
  // Row 0 is the top of the picture.
  Rgba at(int x, int y) const {
    // Four bytes per pixel and no padding between rows: in a picture 320 wide, (5, 2) starts at
    // byte (2 * 320 + 5) * 4 = 2580. x and y must lie inside the picture.
    std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
  }
  // Takes the result of pixelOf: fractions are cut off and z is ignored.
  Rgba at(glm::vec3 pixel) const { return at(int(pixel.x), int(pixel.y)); }

 private:
  std::vector<std::uint8_t> pixels_;
  int width_ = 0;
  int height_ = 0;
};

class RenderTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;
  static constexpr glm::vec4 kClear{0.1f, 0.2f, 0.3f, 1.0f};  // reads back as 26, 51, 77

  static void SetUpTestSuite() {
    // gtest calls this once per suite, so the check keeps one context for the suites in the
    // binary. If creation fails the pointer stays null and SetUp reports it.
    if (!context_) context_ = GraphicsContext::createHeadless().release();
  }
  static GraphicsContext* context() { return context_; }

 protected:
  void SetUp() override {
    ASSERT_NE(context_, nullptr) << "no headless GL context";
    // Must come before the renderer and target, which need a current context; another test may
    // have made its own context current.
    context_->makeCurrent();
    renderer = std::make_unique<Renderer>(*context_);
    target = std::make_unique<OffscreenTarget>(kWidth, kHeight);
    SceneObject* eye = runtime.createObject("Camera");
    eye->setPosition({0, 0, -10});
    camera = eye->add<Camera>();
    camera->setClearColor(kClear);
    camera->setFieldOfView(60);
  }
  void TearDown() override {
    // Frees both here, while the context exists; runtime outlives them because it goes with the
    // fixture object.
    target.reset();
    renderer.reset();
  }

  // Returns a new material per call, so changing one stroke's material leaves the others alone.
  static MaterialRef colored(glm::vec4 color) {
    auto material = Material::create("Line");
    material->setColor(Material::kColor, color);
    return material;
  }

  LineStroke* addStroke(std::vector<glm::vec3> points, glm::vec4 color, float width = 0.2f,
                        SceneObject* holder = nullptr) {
    // Pass a holder to control the transform; otherwise the stroke gets an object of its own.
    if (!holder) holder = runtime.createObject("Stroke");
    auto* stroke = holder->add<LineStroke>();
    stroke->setPoints(points);
    stroke->setWidth(width);
    stroke->setMaterial(colored(color));
    return stroke;
  }

  Picture render() {
    renderer->renderCameras(runtime, *target);
    std::vector<std::uint8_t> pixels;
    renderer->readPixels(*target, pixels);
    return Picture(std::move(pixels), target->width(), target->height());
  }

  // Uses the camera and target as they are now, so call it after replacing or moving either.
  glm::vec3 pixelOf(glm::vec3 world) const {
    return camera->worldToPixel(world, target->width(), target->height());
  }

  static void expectClear(Rgba p) {
    // 0.1 * 255 = 25.5 and 0.3 * 255 = 76.5 sit right on a rounding edge, hence the margin of 1.
    EXPECT_NEAR(p.r, 26, 1);
    EXPECT_NEAR(p.g, 51, 1);
    EXPECT_NEAR(p.b, 77, 1);
  }

  Runtime runtime;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<OffscreenTarget> target;
  Camera* camera = nullptr;

 private:
  static inline GraphicsContext* context_ = nullptr;  // lives as long as the test binary
};

}  // namespace orbitone::test
