// One Koch line frame: a hexagon after three generations (385 points) moved by six bands and
// smoothed into Bezier arcs, then handed to its line stroke.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Runtime.h"
#include "visuals/KochLine.h"

namespace orbitone {
namespace {

// Builds the scene once, then times one band update and one runtime step per iteration. The
// benchmark argument, 8 or 20, is the Bezier vertex count.
void BM_KochLineHexagonThreeGenerationsBezier(benchmark::State& state) {
  Runtime runtime;
  AudioPeer* peer = runtime.createObject("Peer")->add<AudioPeer>();

  KochGenerator::Settings settings;
  settings.initiator = KochGenerator::Hexagon;
  // Five keys make four segments, so each generation multiplies the segments by four: 6 sides * 4
  // * 4 * 4 = 384, which is 385 points with the closing one.
  settings._generator = Curve({{0, 0}, {1.0f / 3, 0}, {0.5f, 0.2887f}, {2.0f / 3, 0}, {1, 0}});
  settings._startGen = {{true, 1.0f}, {false, 0.5f}, {true, 0.25f}};
  settings._useBezierCurves = true;
  settings._bezierVertexCount = static_cast<int>(state.range(0));
  settings._initiatorSize = 1.0f;

  SceneObject* object = runtime.createObject("Koch");
  object->add<LineStroke>();
  KochLine* line = object->add<KochLine>(settings);
  line->_audioPeer = peer;
  line->_audioBand = {0, 1, 2, 3, 4, 5};
  line->_material = Material::create("Glow");
  line->_colorOnAudio = true;
  line->_color = {1, 0.5f, 0.2f, 1};
  line->_emissionMultiplier = 3.0f;
  // One step outside the timed loop, so first-frame work is not measured.
  runtime.step();

  int frame = 0;
  for (auto _ : state) {
    // The sine keeps each band between 0 and 1 and shifts it every frame, so no two neighbouring
    // frames get the same input.
    for (int b = 0; b < kCoarseBands; ++b)
      peer->_audioBandBuffer[b] = 0.5f + 0.5f * std::sin(0.1f * static_cast<float>(frame + b));
    runtime.step();
    ++frame;
  }
  state.counters["points"] = static_cast<double>(line->smoothedPoints().size());
}
BENCHMARK(BM_KochLineHexagonThreeGenerationsBezier)->Arg(8)->Arg(20);

}  // namespace
}  // namespace orbitone
