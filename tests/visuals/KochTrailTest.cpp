#include "visuals/KochTrail.h"

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "visuals/KochFixtures.h"

namespace orbitone {
namespace {

using G = KochGenerator;

// A Koch trail reading an analyser whose arrays the test writes (it has no source, so it leaves
// them alone), with a trail template kept under an inactive holder as the screen keeps it.
class KochTrailTest : public ::testing::Test {
 protected:
  KochTrailTest() {
    peer = runtime.createObject("Peer")->add<AudioPeer>();
    SceneObject* templates = runtime.createObject("Templates");
    templates->setActive(false);
    prefab = runtime.createObject("Trail", templates);
    prefab->add<TrailStroke>();
    runtime.step();  // the analyser's set-up clears its arrays; values are written after it
  }

  KochTrail& make(G::Settings settings, std::vector<int> bands = {0, 1, 2}) {
    SceneObject* object = runtime.createObject("KochTrail");
    KochTrail* trail = object->add<KochTrail>(std::move(settings));
    trail->_trailPrefab = prefab;
    trail->_trailMaterial = Material::create("TrailGlow");
    trail->_trailColor = Gradient::between({1, 0, 0, 1}, {0, 0, 1, 1});
    trail->_trailWidthCurve = Curve::linear(0, 1, 1, 0);
    trail->_trailEndCapVertices = 3;
    trail->_audioPeer = peer;
    trail->_audioBand = std::move(bands);
    trail->_speedMinMax = {0.0f, 6.0f};
    trail->_widthMinMax = {0.1f, 0.5f};
    trail->_trailTimeMinMax = {0.2f, 1.5f};
    trail->_colorMultiplier = 4.0f;
    runtime.step();  // set-up, then one frame in silence
    return *trail;
  }

  Runtime runtime;
  AudioPeer* peer = nullptr;
  SceneObject* prefab = nullptr;
};

TEST_F(KochTrailTest, TrailsStartSpreadEvenlyAlongThePathTheyFollow) {
  struct Case {
    const char* name;
    int generations;
    bool bezier;
    std::vector<int> starts;
  };
  // 13 flat points (one step, 5 keys); 54 smoothed points (6 arcs of 9); the bare triangle.
  const Case cases[] = {{"flat", 1, false, {0, 4, 8}},
                        {"smoothed", 1, true, {0, 18, 36}},
                        {"no generation", 0, false, {0, 1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = test::kochSettings(G::Triangle, G::XAxis, c.generations);
    settings._useBezierCurves = c.bezier;
    KochTrail& trail = make(settings);
    const auto& path = c.bezier ? trail.smoothedPoints() : trail.flatPoints();
    ASSERT_EQ(trail._trail.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      const KochTrail::TrailObject& t = trail._trail[i];
      const auto start = static_cast<std::size_t>(c.starts[i]);
      EXPECT_EQ(t.GO->parent(), &trail.object());
      EXPECT_EQ(t.GO->localPosition(), path[start]);  // silence: speed 0, nothing moved
      EXPECT_EQ(t.CurrentTargetNum, c.starts[i] + 1);
      EXPECT_EQ(t.TargetPosition, path[start + 1]);
      // Colours spaced by thirds from the gradient's start; its end is never used.
      EXPECT_NEAR(t.EmissionColor.r, 1.0f - float(i) / 3.0f, 1e-5f);
      EXPECT_NEAR(t.EmissionColor.b, float(i) / 3.0f, 1e-5f);
      EXPECT_EQ(t.Trail->endCapVertices(), 3);
      EXPECT_NE(t.Trail->material(), trail._trailMaterial);  // each trail has its own copy
      EXPECT_NE(t.Trail->material(), trail._trail[(i + 1) % 3].Trail->material());
    }
  }
}

TEST_F(KochTrailTest, TrailsMoveAtTheAmplitudesSpeedAndLapFromTheLastPointToIndexOne) {
  KochTrail& trail = make(test::kochSettings(G::Triangle, G::XAxis, 1));
  const auto& flat = trail.flatPoints();
  const auto& bent = trail.bentPoints();
  KochTrail::TrailObject& first = trail._trail[0];

  peer->_Amplitude = 0.5f;  // 3 units a second: 0.05 a frame at 60 frames a second
  runtime.step(1.0 / 60);
  EXPECT_NEAR(glm::distance(first.GO->localPosition(), flat[0]), 0.05f, 1e-5f);

  // Near the end of a lap: within 0.05 of the last point, it snaps there, heads for index 1
  // (of the bent set) and moves on towards it in the same frame.
  const glm::vec3 last = bent[12];
  first.CurrentTargetNum = 12;
  first.TargetPosition = last;
  first.GO->setLocalPosition(last + glm::vec3(0.03f, 0, 0));
  runtime.step(1.0 / 60);
  EXPECT_EQ(first.CurrentTargetNum, 1);
  EXPECT_EQ(first.TargetPosition, bent[1]);
  EXPECT_NEAR(glm::distance(first.GO->localPosition(), last), 0.05f, 1e-5f);

  // Silence with a zero minimum speed: the trails stand still.
  peer->_Amplitude = 0.0f;
  const glm::vec3 before = first.GO->localPosition();
  runtime.stepFrames(10, 1.0 / 60);
  EXPECT_EQ(first.GO->localPosition(), before);
}

TEST_F(KochTrailTest, EachTrailsGlowWidthAndLengthFollowItsBand) {
  KochTrail& trail = make(test::kochSettings(G::Triangle, G::XAxis, 1), {2, 5, 9});
  peer->_audioBand[2] = 1.0f;
  peer->_audioBandBuffer[2] = 1.0f;
  peer->_audioBand[5] = 0.5f;
  peer->_audioBandBuffer[5] = 0.25f;
  runtime.step();

  struct Expect {
    float b, bb;
  };
  // Trail 2 names band 9, which does not exist: it reads as silence.
  const Expect expected[] = {{1.0f, 1.0f}, {0.5f, 0.25f}, {0.0f, 0.0f}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const KochTrail::TrailObject& t = trail._trail[i];
    const Material& m = *t.Trail->material();
    const glm::vec4 glow = t.EmissionColor * 4.0f * expected[i].b;
    EXPECT_EQ(m.getColor(Material::kEmissionColor), glow);
    EXPECT_EQ(m.getColor(Material::kColor), glm::vec4(0, 0, 0, expected[i].b));
    EXPECT_FLOAT_EQ(t.Trail->widthScale(), 0.1f + 0.4f * expected[i].bb);
    EXPECT_FLOAT_EQ(t.Trail->time(), 0.2f + 1.3f * expected[i].bb);
  }
}

TEST_F(KochTrailTest, TrailsRecordTheirWayAroundAndResumeFreshAfterBeingTurnedOff) {
  KochTrail& trail = make(test::kochSettings(G::Square, G::ZAxis, 1), {0, 1, 2, 3});
  peer->_Amplitude = 1.0f;
  peer->_audioBandBuffer.fill(1.0f);
  runtime.stepFrames(60, 1.0 / 60);
  for (const auto& t : trail._trail) EXPECT_GT(t.Trail->pointCount(), 20);

  trail.object().setActive(false);
  runtime.stepFrames(5, 1.0 / 60);
  const glm::vec3 paused = trail._trail[0].GO->localPosition();
  trail.object().setActive(true);
  runtime.step(1.0 / 60);
  EXPECT_LE(trail._trail[0].Trail->pointCount(), 2);  // no streak across the pause
  EXPECT_NEAR(glm::distance(trail._trail[0].GO->localPosition(), paused), 0.1f, 0.06f);
}

}  // namespace
}  // namespace orbitone
