// Rendering runs every frame: once its buffers have grown to the scene, a frame (strokes, trail,
// meshes, bloom, asynchronous read-back) must not touch the heap. Global operator new is
// replaced in this test binary to count allocations while a counting scope is open.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "RenderFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PixelReadback.h"
#include "platform/render/TrailStroke.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Every form is replaced so each allocation and its release meet the same allocator.
namespace {
void* counted(std::size_t size, std::size_t alignment = 0) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
  if (size == 0) size = 1;
  if (alignment > alignof(std::max_align_t))
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  return std::malloc(size);
}
void* countedOrThrow(std::size_t size, std::size_t alignment = 0) {
  if (void* p = counted(size, alignment)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
  return countedOrThrow(n);
}
void* operator new[](std::size_t n) {
  return countedOrThrow(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return counted(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return counted(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return countedOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return countedOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return counted(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return counted(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace orbitone::test {
namespace {

TEST_F(RenderTest, WarmFramesAllocateNothing) {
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
  auto* trail = mover->addComponent<TrailStroke>();
  trail->setTime(0.2f);
  trail->setMaterial(colored({1, 1, 1, 1}));
  auto* ball = runtime.createObject("Sphere")->addComponent<MeshRenderer>();
  ball->setMesh(Mesh::sphere());
  ball->setMaterial(colored({1, 0, 0, 1}));
  PixelReadback readback(3);
  std::vector<std::uint8_t> pixels;

  auto frame = [&](int n) {
    for (int s = 0; s < 6; ++s) {
      for (int i = 0; i < 800; ++i) {
        float a = 6.2831853f * float(i) / 800.0f;
        float r = 2.0f + 0.3f * float(s) + 0.1f * std::sin(float(n + 24 * i));
        shape[static_cast<std::size_t>(i)] = {r * std::cos(a), r * std::sin(a), 0};
      }
      strokes[static_cast<std::size_t>(s)]->setPositions(shape);
      strokes[static_cast<std::size_t>(s)]->material()->setColor(Material::kEmissionColor,
                                                                 {0.1f * float(n % 30), 1, 2, 1});
    }
    mover->setPosition({std::cos(0.2f * float(n)), std::sin(0.2f * float(n)), 0});
    runtime.step(1.0 / 60);
    renderer->renderCameras(runtime, *target);
    if (!readback.request(*target, static_cast<std::uint64_t>(n))) {
      readback.takeReady(pixels, nullptr, true);
      readback.request(*target, static_cast<std::uint64_t>(n));
    }
  };

  for (int n = 0; n < 30; ++n) frame(n);  // buffers and the trail reach their steady size
  allocations = 0;
  counting = true;
  for (int n = 30; n < 60; ++n) frame(n);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_EQ(renderer->lastStats().strokes, 7);
  EXPECT_EQ(renderer->lastStats().meshes, 1);
}

}  // namespace
}  // namespace orbitone::test
