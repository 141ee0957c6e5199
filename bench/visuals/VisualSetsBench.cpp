// The visual sets as the screen ships them: one frame of a set's simulation (its components'
// per-frame and late steps, trails included) on one core, and one headless frame of the set
// drawn by the main camera at 640x480 and 1920x1080. The analyser is left out: the bands are
// written straight into it, swinging like music, so each set does its full work every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "analysis/AudioPeer.h"
#include "analysis/AudioPeerTan.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "screen/Screen.h"
#include "screen/ScreenConfig.h"
#include "screen/ScreenVisualSets.h"

namespace orbitone {
namespace {

struct SetsScene {
  Runtime runtime;
  ControlRegistry registry;
  ScreenParts parts;
  int frame = 0;

  SetsScene(VisualSet set, int preset) {
    parts.audioPeer = runtime.createObject("Peer")->add<AudioPeer>();
    parts.audioPeerTan = runtime.createObject("PeerTan")->add<AudioPeerTan>();
    SceneObject* eye = runtime.createObject("MainCamera");
    const CameraLook& look = defaultScreenConfig().mainCamera;
    eye->setPosition(look.position);
    eye->lookAt(glm::vec3(0.0f));
    parts.mainCamera = eye->add<Camera>();
    parts.mainCamera->setFieldOfView(look.fieldOfView);
    parts.mainCamera->setClearColor(look.clear);
    parts.mainCamera->setMinHorizontalFieldOfView(look.minHorizontalFieldOfView);
    buildVisualSets(runtime, registry, defaultScreenConfig(), runtime.createObject("Visuals"),
                    runtime.createObject("Canvas"), 0, parts);
    runtime.stepFrames(2);
    showVisualSet(parts.visualSets, set);
    runtime.step();
    applyVisualPreset(parts.visualSets, set, preset);
    for (int i = 0; i < 120; ++i) step();  // trails grow to their length
  }

  void step() {
    const float t = 0.05f * static_cast<float>(frame++);
    auto swing = [t](int i) { return 0.5f + 0.5f * std::sin(t + 0.7f * static_cast<float>(i)); };
    for (AudioPeer* p : {static_cast<AudioPeer*>(parts.audioPeer)}) {
      for (int b = 0; b < kCoarseBands; ++b)
        p->_audioBand[b] = p->_audioBandBuffer[b] = swing(b);
      p->_Amplitude = swing(9);
      p->_AmplitudeBuffer = swing(9) * 1.1f;
      for (int b = 0; b < kFineBands; ++b)
        p->_audioBand64[b] = p->_audioBandBuffer64[b] = swing(b);
    }
    AudioPeerTan* q = parts.audioPeerTan;
    for (int b = 0; b < kFineBands; ++b) q->_audioBand64[b] = q->_audioBandBuffer64[b] = swing(b);
    q->_Amplitude = swing(9);
    q->_AmplitudeBuffer = swing(9);
    runtime.step(1.0 / 60);
  }
};

VisualSet setOf(int64_t i) {
  return static_cast<VisualSet>(i);
}

void BM_SetSimulation(benchmark::State& state) {
  SetsScene scene(setOf(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) scene.step();
  state.SetLabel(std::string(visualSetName(setOf(state.range(0)))) + " preset " +
                 std::to_string(state.range(1)));
}
// Every set at its heaviest preset (box 2: faces and trails; lines 7: both line groups and two
// trail figures; circles 2: 64 columns; rays 3: the spiral) and the lines' default.
BENCHMARK(BM_SetSimulation)
    ->Args({int64_t(VisualSet::KochBox), 2})
    ->Args({int64_t(VisualSet::KochLines), 1})
    ->Args({int64_t(VisualSet::KochLines), 7})
    ->Args({int64_t(VisualSet::Circles), 2})
    ->Args({int64_t(VisualSet::Rays), 3})
    ->Unit(benchmark::kMicrosecond);

GraphicsContext& sharedContext() {
  static std::unique_ptr<GraphicsContext> context = GraphicsContext::createHeadless();
  return *context;
}

void BM_SetRender(benchmark::State& state) {
  GraphicsContext& context = sharedContext();
  context.makeCurrent();
  SetsScene scene(setOf(state.range(0)), static_cast<int>(state.range(1)));
  Renderer renderer(context);
  OffscreenTarget target(static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
  for (auto _ : state) {
    scene.step();
    renderer.renderCameras(scene.runtime, target);
    glFinish();
  }
  state.SetLabel(std::string(visualSetName(setOf(state.range(0)))) + " preset " +
                 std::to_string(state.range(1)));
  state.counters["drawCalls"] = renderer.lastStats().drawCalls;
}
void sizes(benchmark::internal::Benchmark* b) {
  for (auto [set, preset] : {std::pair{VisualSet::KochBox, 2}, {VisualSet::KochLines, 7},
                             {VisualSet::Circles, 2}, {VisualSet::Rays, 3}})
    for (auto [w, h] : {std::pair{640, 480}, {1920, 1080}})
      b->Args({int64_t(set), preset, w, h});
}
BENCHMARK(BM_SetRender)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orbitone
