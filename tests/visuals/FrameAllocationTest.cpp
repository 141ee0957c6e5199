// The analyser and the Koch line run every frame: once warmed up, a frame must not touch the
// heap.
#include <gtest/gtest.h>

#include "analysis/AudioPeerTan.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "screen/Screen.h"
#include "screen/ScreenConfig.h"
#include "screen/ScreenVisualSets.h"
#include "support/counting/AllocationCounter.h"
#include "visuals/KochFixtures.h"
#include "visuals/KochLine.h"
#include "visuals/KochTrail.h"

namespace orbitone {
namespace {

class SteadySpectrum : public SpectrumSource {
 public:
  void readSpectrum(float* out, int count, int channel) override {
    // Values run from 0 to 10. In frame 0, bin 2 gives 14 % 11 = 3 on channel 0 and 15 % 11 = 4 on
    // channel 1.
    for (int k = 0; k < count; ++k) out[k] = static_cast<float>((k * 7 + frame_ + channel) % 11);
    // Only a read of channel 1 moves the pattern on, so a channel 0 read just before it belongs to
    // the same frame.
    if (channel == 1) ++frame_;
  }
  bool hasClip() const override { return true; }

 private:
  int frame_ = 0;
};

TEST(FrameAllocation, AnalyserAndBezierKochLineFramesAllocateNothing) {
  Runtime runtime;
  SteadySpectrum source;
  AudioPeer* peer = runtime.createObject("Peer")->add<AudioPeer>();
  peer->_audioSource = &source;

  // Three generations on a hexagon give 6 * 64 + 1 = 385 points, so a buffer rebuilt in each frame
  // would be sure to show.
  auto settings = test::kochSettings(KochGenerator::Hexagon, KochGenerator::XAxis, 3);
  settings._useBezierCurves = true;
  settings._bezierVertexCount = 10;
  SceneObject* holder = runtime.createObject("KochLine");
  holder->add<LineStroke>();
  KochLine* line = holder->add<KochLine>(settings);
  line->_audioPeer = peer;
  line->_audioBand = {0, 1, 2, 3, 4, 5};
  line->_material = Material::create("Glow");
  line->_colorOnAudio = true;
  line->_color = {1, 1, 1, 1};
  line->_emissionMultiplier = 2;

  runtime.stepFrames(2);  // set-up, and the first frame's colours and points
  // The expected count is exactly zero over 30 frames, so even a single allocation in one of them
  // fails the test.
  EXPECT_EQ(test::allocationsDuring([&] { runtime.stepFrames(30); }), 0);
  EXPECT_GT(peer->_Amplitude, 0.0f);  // the frames did real work
}

TEST(FrameAllocation, KochTrailFramesAllocateNothingOnceTheTrailsHaveGrown) {
  Runtime runtime;
  SteadySpectrum source;
  AudioPeer* peer = runtime.createObject("Peer")->add<AudioPeer>();
  peer->_audioSource = &source;
  SceneObject* templates = runtime.createObject("Templates");
  templates->setActive(false);
  SceneObject* prefab = runtime.createObject("Trail", templates);
  prefab->add<TrailStroke>();

  auto settings = test::kochSettings(KochGenerator::Hexagon, KochGenerator::XAxis, 2);
  settings._useBezierCurves = true;
  auto* trail = runtime.createObject("KochTrail")->add<KochTrail>(settings);
  trail->_trailPrefab = prefab;
  trail->_trailMaterial = Material::create("Glow");
  trail->_trailWidthCurve = Curve::linear(0, 1, 1, 0);
  trail->_audioPeer = peer;
  trail->_audioBand = {0, 1, 2, 3, 4, 5};
  trail->_speedMinMax = {1, 8};
  trail->_widthMinMax = {0.1f, 0.4f};
  // The longest trail time is one second, so the two seconds of warm-up below cover it with room
  // to spare.
  trail->_trailTimeMinMax = {0.2f, 1.0f};
  trail->_colorMultiplier = 3;

  // The spectrum repeats every 11 frames: two seconds bring every trail to its longest.
  runtime.stepFrames(120);
  EXPECT_EQ(test::allocationsDuring([&] { runtime.stepFrames(30); }), 0);
  // Guards against an empty pass: zero allocations would mean little if the trail had hardly any
  // points.
  EXPECT_GT(trail->_trail[0].Trail->pointCount(), 5);
}

// One runtime serves the whole walk through sets and presets, so each combination starts from
// whatever the previous one left behind and needs its own warm-up before counting.
TEST(FrameAllocation, EverySetAndPresetOfTheScreenRunsFramesWithoutAllocating) {
  Runtime runtime;
  SteadySpectrum source;
  ControlRegistry registry;
  ScreenParts parts;
  // Both analysers and the camera are in place before the sets are built, since the builder
  // receives them through `parts`.
  parts.audioPeer = runtime.createObject("Peer")->add<AudioPeer>();
  parts.audioPeer->_audioSource = &source;
  parts.audioPeerTan = runtime.createObject("PeerTan")->add<AudioPeerTan>();
  parts.audioPeerTan->_audioSource = &source;
  parts.mainCamera = runtime.createObject("MainCamera")->add<Camera>();
  buildVisualSets(runtime, registry, defaultScreenConfig(), runtime.createObject("Visuals"),
                  runtime.createObject("Canvas"), 1, parts);
  const VisualSetParts& sets = parts.visualSets;

  for (VisualSet set : {VisualSet::KochLines, VisualSet::KochBox, VisualSet::Circles,
                        VisualSet::Rays, VisualSet::Nothing}) {
    showVisualSet(sets, set);
    // A set without presets has a count of 0; the lower bound of 1 still gives it one measured
    // pass.
    for (int preset = 1; preset <= std::max(presetCount(set), 1); ++preset) {
      SCOPED_TRACE(std::string(visualSetName(set)) + " preset " + std::to_string(preset));
      applyVisualPreset(sets, set, preset);
      // Newly shown parts set themselves up, and trails grow to their longest.
      runtime.stepFrames(150);
      // Confirms after the warm-up that the wanted set is still the one on show, so the zero below
      // is credited to the right set.
      EXPECT_EQ(shownVisualSet(sets), set);
      EXPECT_EQ(test::allocationsDuring([&] { runtime.stepFrames(30); }), 0);
    }
  }
}

}  // namespace
}  // namespace orbitone
