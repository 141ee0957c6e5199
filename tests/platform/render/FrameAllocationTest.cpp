// Rendering runs every frame: once its buffers have grown to the scene, a frame (strokes, trail,
// meshes, bloom, asynchronous read-back) must not touch the heap.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/PixelReadback.h"
#include "platform/render/TrailStroke.h"
#include "support/counting/AllocationCounter.h"

namespace orbitone::test {
namespace {

TEST_F(RenderTest, WarmFramesAllocateNothing) {
  // Sized once and then overwritten by index, so refilling it inside a frame adds no allocation of
  // the test's own to the count.
  std::vector<glm::vec3> shape(800);
  std::vector<LineStroke*> strokes;
  for (int i = 0; i < 6; ++i) {
    LineStroke* stroke = addStroke(shape, {0.3f, 0.6f, 1, 1}, 0.05f);
    stroke->setLoop(true);
    stroke->setColorGradient(Gradient::between({1, 0, 0, 1}, {0, 0, 1, 1}));
    stroke->setWidthCurve(Curve::linear(0, 1, 1, 0.5f));
    stroke->material()->enableKeyword(Material::kEmissionKeyword);
    strokes.push_back(stroke);
  }
  SceneObject* mover = runtime.createObject("Trail");
  auto* trail = mover->add<TrailStroke>();
  trail->setTime(0.2f);
  trail->setMaterial(colored({1, 1, 1, 1}));
  auto* ball = runtime.createObject("Sphere")->add<MeshDrawable>();
  ball->setMesh(Mesh::sphere());
  ball->setMaterial(colored({1, 0, 0, 1}));
  PixelReadback readback(3);
  std::vector<std::uint8_t> pixels;

  // Plays one frame: new points and emission for the strokes, a moved trail, a step, a draw and a
  // read-back request. The sine term jitters the radius, so the geometry differs from frame to
  // frame.
  auto frame = [&](int n) {
    for (int s = 0; s < 6; ++s) {
      for (int i = 0; i < 800; ++i) {
        float a = 6.2831853f * float(i) / 800.0f;
        float r = 2.0f + 0.3f * float(s) + 0.1f * std::sin(float(n + 24 * i));
        shape[static_cast<std::size_t>(i)] = {r * std::cos(a), r * std::sin(a), 0};
      }
      strokes[static_cast<std::size_t>(s)]->setPoints(shape);
      strokes[static_cast<std::size_t>(s)]->material()->setColor(Material::kEmissionColor,
                                                                 {0.1f * float(n % 30), 1, 2, 1});
    }
    mover->setPosition({std::cos(0.2f * float(n)), std::sin(0.2f * float(n)), 0});
    runtime.step(1.0 / 60);
    renderer->renderCameras(runtime, *target);
    // A refused request means the three slots are full. Waiting for the oldest picture frees one,
    // which the second request then takes.
    if (!readback.request(*target, static_cast<std::uint64_t>(n))) {
      readback.takeReady(pixels, nullptr, true);
      readback.request(*target, static_cast<std::uint64_t>(n));
    }
  };

  // The trail's time of 0.2 spans about 12 steps of 1/60, so 30 frames cover it more than twice.
  for (int n = 0; n < 30; ++n) frame(n);  // buffers and the trail reach their steady size
  const auto warmFrames = [&] {
    // Numbering goes on from 30, so the trail's circle continues without a jump.
    for (int n = 30; n < 60; ++n) frame(n);
  };
  EXPECT_EQ(allocationsDuring(warmFrames), 0);
  // The six looped strokes plus the trail, which counts as a stroke too; the last counted frame
  // really drew the scene.
  EXPECT_EQ(renderer->lastStats().strokes, 7);
  EXPECT_EQ(renderer->lastStats().meshes, 1);
}

}  // namespace
}  // namespace orbitone::test
