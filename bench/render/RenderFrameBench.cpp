// A visualizer-like frame: 6 closed Koch-ish figures of ~800 points each, glowing through bloom,
// rendered headless at recording sizes, alone or with the picture read back to memory.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LineStroke.h"
#include "platform/render/PixelReadback.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

namespace orbitone {
namespace {

// Measures drawing a small scene of glowing line figures through the renderer, and what different
// ways of fetching the picture add to it. Scene owns the runtime and reshapes its strokes before
// each frame; renderFrames holds the shared loop, and the BM_Frame functions differ only in the
// Readback they pass. BM_BuildStrokesOnly uses the same scene with almost no pixels to fill. All
// of them share one GL context, which must be made current before a Renderer is built.
constexpr int kStrokes = 6;
constexpr int kPointsPerStroke = 800;

// Created on the first call and kept until the program exits, so its set-up is outside the timed
// loops.
GraphicsContext& sharedContext() {
  static std::unique_ptr<GraphicsContext> context = GraphicsContext::createHeadless();
  return *context;
}

// A hexagon whose edges wiggle like a few Koch generations.
std::vector<glm::vec3> kochishHexagon(float radius, float phase) {
  std::vector<glm::vec3> points(kPointsPerStroke);
  for (int i = 0; i < kPointsPerStroke; ++i) {
    float t = float(i) / float(kPointsPerStroke);
    float angle = t * 6.2831853f;
    float sector = std::fmod(angle + 0.5236f, 1.0472f) - 0.5236f;  // distance to a corner
    // At sector 0 the outline is nearest the centre, 0.866 of the radius, in the middle of an
    // edge. At either end, 0.5236 away, the cosine is also 0.866 and the outline reaches the full
    // radius, a corner.
    float hex = radius * 0.866f / std::cos(sector);
    // 48 waves around the outline leave about 17 points for each, and their height is 8% of the
    // radius.
    float wiggle = 0.08f * radius * std::sin(t * 6.2831853f * 48.0f + phase);
    points[static_cast<std::size_t>(i)] = {(hex + wiggle) * std::cos(angle),
                                           (hex + wiggle) * std::sin(angle), 0.0f};
  }
  return points;
}

// The runtime owns the strokes and the vector only points at them. strokes[i] always shows
// shapes[i], so both are filled together.
struct Scene {
  Runtime runtime;
  std::vector<LineStroke*> strokes;
  std::vector<std::vector<glm::vec3>> shapes;

  Scene() {
    SceneObject* eye = runtime.createObject("Camera");
    eye->setPosition({0, 0, -12});
    eye->add<Camera>()->setClearColor({0.02f, 0.02f, 0.05f, 1});
    for (int i = 0; i < kStrokes; ++i) {
      SceneObject* holder = runtime.createObject("Koch");
      holder->setLocalEulerDegrees({0, 0, 10.0f * float(i)});
      auto* stroke = holder->add<LineStroke>();
      // Points are local to the holder, so its rotation, 10 degrees more for each figure, turns
      // them.
      stroke->setPointsInWorld(false);
      stroke->setLoop(true);
      stroke->setWidth(0.05f);
      auto material = Material::create("Koch");
      material->setColor(Material::kTintColor, {0.3f, 0.6f, 1.0f, 1});
      material->enableKeyword(Material::kEmissionKeyword);
      material->setColor(Material::kEmissionColor, {0.5f, 1.2f, 3.0f, 1});
      stroke->setMaterial(material);
      // Radii run from 2.0 to 5.0, and the index doubles as the wiggle's phase so no two outlines
      // match.
      shapes.push_back(kochishHexagon(2.0f + 0.6f * float(i), float(i)));
      strokes.push_back(stroke);
    }
  }

  // The points move every frame, as they do with the music.
  void animate(int frame) {
    for (int i = 0; i < kStrokes; ++i) {
      auto& shape = shapes[static_cast<std::size_t>(i)];
      float breathe = 1.0f + 0.02f * std::sin(0.1f * float(frame + i));
      // Divides out the previous frame's scale before applying the new one, so the factors cancel
      // and the size stays within about 4% of the start. This holds only if frame goes up by one
      // each call; skipped numbers would leave a lasting change of size.
      for (auto& p : shape) p *= breathe / (1.0f + 0.02f * std::sin(0.1f * float(frame - 1 + i)));
      strokes[static_cast<std::size_t>(i)]->setPoints(shape);
    }
  }
};

// NoneWithoutBloom also switches the glow off; the other three leave it on.
enum class Readback { None, Sync, Async, NoneWithoutBloom };

void renderFrames(benchmark::State& state, Readback readback) {
  GraphicsContext& context = sharedContext();
  context.makeCurrent();
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  Scene scene;
  Renderer renderer(context);
  renderer.bloom().enabled = readback != Readback::NoneWithoutBloom;
  OffscreenTarget target(width, height);
  PixelReadback async(3);
  std::vector<std::uint8_t> pixels;
  int frame = 0;
  for (auto _ : state) {
    scene.animate(frame);
    renderer.renderCameras(scene.runtime, target);
    if (readback == Readback::Sync) {
      renderer.readPixels(target, pixels);
    } else if (readback == Readback::Async) {
      // As a recorder does: queue this frame, collect the oldest once the ring is full.
      if (!async.request(target, static_cast<std::uint64_t>(frame))) {
        // With a ring of three, frames 0 to 2 are queued at once, and frame 3 is refused until
        // frame 0 has been collected. The refused request was not kept, so it is made again.
        async.takeReady(pixels, nullptr, true);
        async.request(target, static_cast<std::uint64_t>(frame));
      }
    } else {
      // GL calls may return before the work is done. Waiting here puts the drawing itself in the
      // measured time.
      glFinish();
    }
    ++frame;
  }
  // Collects what is still in the ring once timing is over. In the other modes nothing was
  // requested, so it ends at once.
  while (async.takeReady(pixels, nullptr, true)) {
  }
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  // The counts of the last frame drawn, not a sum over the run.
  state.counters["vertices"] = renderer.lastStats().vertices;
  state.counters["drawCalls"] = renderer.lastStats().drawCalls;
}

void BM_Frame(benchmark::State& state) {
  renderFrames(state, Readback::None);
}
void BM_FrameWithoutBloom(benchmark::State& state) {
  renderFrames(state, Readback::NoneWithoutBloom);
}
void BM_FrameSyncReadback(benchmark::State& state) {
  renderFrames(state, Readback::Sync);
}
void BM_FrameAsyncReadback(benchmark::State& state) {
  renderFrames(state, Readback::Async);
}

// Real time is used because waiting for the GPU hardly shows in the thread's CPU time. It is also
// the base of the fps counter.
#define SIZES ->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_Frame) SIZES;
BENCHMARK(BM_FrameWithoutBloom) SIZES;
BENCHMARK(BM_FrameSyncReadback) SIZES;
BENCHMARK(BM_FrameAsyncReadback) SIZES;

void BM_BuildStrokesOnly(benchmark::State& state) {
  // The CPU part: collecting the strokes and building their ribbons, no pixels drawn.
  GraphicsContext& context = sharedContext();
  context.makeCurrent();
  Scene scene;
  Renderer renderer(context);
  // At 16x16 the pixel work is negligible, while the strokes keep their full number of points.
  OffscreenTarget target(16, 16);
  renderer.bloom().enabled = false;
  int frame = 0;
  for (auto _ : state) {
    // The cost of moving the points is included in each iteration.
    scene.animate(frame++);
    renderer.renderCameras(scene.runtime, target);
  }
  // Called after the loop, so waiting for the queued drawing is not timed.
  glFinish();
}
BENCHMARK(BM_BuildStrokesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbitone
