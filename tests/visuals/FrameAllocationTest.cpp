// The analyser and the Koch line run every frame: once warmed up, a frame must not touch the
// heap. Global operator new is replaced in this test binary to count allocations while a
// counting scope is open.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "platform/core/Runtime.h"
#include "visuals/KochFixtures.h"
#include "visuals/KochLine.h"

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

namespace orbitone {
namespace {

class SteadySpectrum : public SpectrumSource {
 public:
  void getSpectrumData(float* out, int count, int channel) override {
    for (int k = 0; k < count; ++k) out[k] = static_cast<float>((k * 7 + frame_ + channel) % 11);
    if (channel == 1) ++frame_;
  }
  bool hasClip() const override { return true; }

 private:
  int frame_ = 0;
};

long allocationsDuring(Runtime& runtime, int frames) {
  allocations = 0;
  counting = true;
  runtime.stepFrames(frames);
  counting = false;
  return allocations.load();
}

TEST(FrameAllocation, AnalyserAndBezierKochLineFramesAllocateNothing) {
  Runtime runtime;
  SteadySpectrum source;
  AudioPeer* peer = runtime.createObject("Peer")->addComponent<AudioPeer>();
  peer->_audioSource = &source;

  auto settings = test::kochSettings(KochGenerator::Hexagon, KochGenerator::XAxis, 3);
  settings._useBezierCurves = true;
  settings._bezierVertexCount = 10;
  SceneObject* holder = runtime.createObject("KochLine");
  holder->addComponent<LineStroke>();
  KochLine* line = holder->addComponent<KochLine>(settings);
  line->_audioPeer = peer;
  line->_audioBand = {0, 1, 2, 3, 4, 5};
  line->_material = Material::create("Glow");
  line->_colorOnAudio = true;
  line->_color = {1, 1, 1, 1};
  line->_emissionMultiplier = 2;

  runtime.stepFrames(2);  // set-up, and the first frame's colours and points
  EXPECT_EQ(allocationsDuring(runtime, 30), 0);
  EXPECT_GT(peer->_Amplitude, 0.0f);  // the frames did real work
}

}  // namespace
}  // namespace orbitone
