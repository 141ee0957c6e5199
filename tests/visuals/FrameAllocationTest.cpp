// The analyser and the Koch line run every frame: once warmed up, a frame must not touch the
// heap.
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "support/counting/AllocationCounter.h"
#include "visuals/KochFixtures.h"
#include "visuals/KochLine.h"

namespace orbitone {
namespace {

class SteadySpectrum : public SpectrumSource {
 public:
  void readSpectrum(float* out, int count, int channel) override {
    for (int k = 0; k < count; ++k) out[k] = static_cast<float>((k * 7 + frame_ + channel) % 11);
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
  EXPECT_EQ(test::allocationsDuring([&] { runtime.stepFrames(30); }), 0);
  EXPECT_GT(peer->_Amplitude, 0.0f);  // the frames did real work
}

}  // namespace
}  // namespace orbitone
