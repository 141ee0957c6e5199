#include "visuals/TangentCircles.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/MeshDrawable.h"
#include "visuals/PresetSelect.h"

namespace orbitone {
namespace {

TEST(CircleTangent, RingCirclesTouchBothCircles) {
  // Concentric: the centre distance counts as 0.1, giving 84 / 27.999 all round.
  const glm::vec4 outer{0, 0, 0, 10};
  for (float degree : {0.0f, 90.0f, 200.0f}) {
    SCOPED_TRACE(degree);
    const glm::vec4 c = CircleTangent::TangentCircle(outer, {0, 0, 0, 4}, degree);
    EXPECT_NEAR(c.w, 84.0f / 27.999f, 1e-3f);
    EXPECT_NEAR(glm::length(glm::vec3(c)), 10.0f - c.w, 1e-4f);
    EXPECT_EQ(c.y, 0.0f);
  }
  EXPECT_NEAR(CircleTangent::RotatedTangent(90, 2).x, 2.0f, 1e-5f);  // +z towards +x

  // An inner circle pushed off centre: each ring circle touches the outer circle from inside
  // and the inner one from outside, and shrinks to nothing where the two circles meet.
  const glm::vec4 inner{6, 0, 0, 4};
  for (float degree : {0.0f, 45.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(degree);
    const glm::vec4 c = CircleTangent::TangentCircle(outer, inner, degree);
    EXPECT_NEAR(glm::length(glm::vec3(c)) + c.w, 10.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(glm::vec3(c), glm::vec3(inner)), 4.0f + c.w, 1e-3f);
  }
  EXPECT_NEAR(CircleTangent::TangentCircle(outer, inner, 90).w, 0.0f, 1e-3f);
}

class TangentCirclesTest : public ::testing::Test {
 protected:
  TangentCirclesTest() : input(runtime) {
    peer = runtime.createObject("Peer")->add<AudioPeerTan>();
    SceneObject* templates = runtime.createObject("Templates");
    templates->setActive(false);
    // The mesh renderer sits on the template's first child, as a scaled holder would have it.
    prefab = runtime.createObject("Circle", templates);
    runtime.createObject("Mesh", prefab)->add<MeshDrawable>()->setMesh(Mesh::disc());
    runtime.step();  // the analyser's set-up clears its arrays; values are written after it
  }

  TangentCircles& make(int amount = 8) {
    circles = runtime.createObject("TangentCircles")->add<TangentCircles>();
    circles->_circlePrefab = prefab;
    circles->_innerCircleRadius = 4;
    circles->_outerCircleRadius = 10;
    circles->_circleAmount = amount;
    circles->_movementSmooth = 1;
    circles->_audioPeer = peer;
    circles->_materialBase = Material::create("CircleBase");
    circles->_gradient = Gradient::between({1, 0, 0, 1}, {0, 0, 1, 1});
    circles->_thresholdEmission = 0.3f;
    circles->_emissionMultiplier = 5;
    circles->_rotateSpeed = 90;
    circles->_scaleStart = 0.2f;
    circles->_scaleMinMax = {0.5f, 3.0f};
    circles->_thresholdScale = 0.4f;
    return *circles;
  }

  Runtime runtime;
  Input input;
  AudioPeerTan* peer = nullptr;
  SceneObject* prefab = nullptr;
  TangentCircles* circles = nullptr;
};

TEST_F(TangentCirclesTest, SetUpCopiesOneCircleEachWithItsOwnGlowingMaterial) {
  TangentCircles& t = make(8);
  runtime.step();
  ASSERT_EQ(t.tangentObjects().size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    SceneObject* o = t.tangentObjects()[i];
    EXPECT_EQ(o->parent(), &t.object());
    EXPECT_TRUE(o->activeInTree());
    const MaterialRef& m = t.materials()[i];
    EXPECT_TRUE(m->isKeywordEnabled(Material::kEmissionKeyword));
    EXPECT_NE(m, t._materialBase);
    EXPECT_EQ(o->child(0)->component<MeshDrawable>()->material(), m);
    // Concentric, silent: every circle the same size, evenly round the ring from +z.
    EXPECT_NEAR(t.tangentCircles()[i].w, 84.0f / 27.999f, 1e-3f);
    EXPECT_EQ(o->localScale(), glm::vec3(2 * t.tangentCircles()[i].w));
  }
  EXPECT_NEAR(t.tangentObjects()[2]->localPosition().x, 10 - 84.0f / 27.999f, 1e-3f);
}

TEST_F(TangentCirclesTest, InputPushesTheInnerCircleSmoothedAndTheRingTurnsWithAmplitude) {
  TangentCircles& t = make(4);
  t._movementSmooth = 0.5f;
  runtime.step();
  input.setAxis(InputAxis::Horizontal, 1.0f);
  for (float expected : {0.5f, 0.75f, 0.875f}) {
    runtime.step(0.1);
    EXPECT_FLOAT_EQ(t.smoothedInput().x, expected);
    EXPECT_FLOAT_EQ(t.innerCircle().x, expected * 6.0f);  // gap 6, no distance kept
  }
  EXPECT_EQ(t.ringAngle(), 0.0f);  // silence: the ring stands still

  peer->_Amplitude = 0.5f;
  peer->_AmplitudeBuffer = 1.0f;
  runtime.step(0.1);
  EXPECT_FLOAT_EQ(t.ringAngle(), 4.5f);  // 90 deg/s x 0.1 s x 0.5
  t._rotateBuffer = true;
  runtime.step(0.1);
  EXPECT_FLOAT_EQ(t.ringAngle(), 13.5f);
}

TEST_F(TangentCirclesTest, FullInputPutsTheInnerCircleAgainstTheOuterOne) {
  TangentCircles& t = make(4);
  runtime.step();
  input.setAxis(InputAxis::Horizontal, 1.0f);
  runtime.step();
  EXPECT_FLOAT_EQ(t.innerCircle().x, 6.0f);           // x = R - rB: touching
  EXPECT_NEAR(t.tangentCircles()[1].w, 0.0f, 1e-3f);  // the circle at 90 degrees
  EXPECT_GT(t.tangentCircles()[3].w, 5.0f);           // the one opposite fills the gap
}

TEST_F(TangentCirclesTest, EachCircleGlowsAndStretchesWithItsOwnBand) {
  TangentCircles& t = make(4);
  t._scaleYOnAudio = true;
  runtime.step();
  // Circle 0 at the emission threshold exactly; 1 above it; 2 and 3 loud, 3 from its buffer.
  peer->_audioBandBuffer64[0] = 0.3f;
  peer->_audioBandBuffer64[1] = 0.35f;
  peer->_audioBandBuffer64[2] = 0.8f;
  peer->_audioBand64[2] = 0.6f;
  peer->_audioBandBuffer64[3] = 0.9f;
  peer->_audioBand64[3] = 0.2f;
  runtime.step();

  auto g = [&](int j) { return t._gradient.evaluate(0.25f * float(j)); };
  auto color = [&](int j, const char* p) { return t.materials()[std::size_t(j)]->getColor(p); };
  EXPECT_EQ(color(0, Material::kEmissionColor), glm::vec4(0, 0, 0, 1));  // equal is not above
  EXPECT_EQ(color(0, Material::kColor), g(0) * 0.1f);
  EXPECT_EQ(color(2, Material::kEmissionColor), g(2) * 0.6f * 5.0f);  // plain band
  EXPECT_EQ(color(2, Material::kColor), g(2) * 0.1f);

  t._emissionBuffer = true;
  t._scaleBuffer = true;
  runtime.step();
  EXPECT_EQ(color(1, Material::kEmissionColor), g(1) * 0.35f * 5.0f);
  EXPECT_EQ(color(1, Material::kColor), color(1, Material::kEmissionColor));  // as bright
  EXPECT_EQ(color(0, Material::kColor), g(0) * 0.1f);

  // Stretching: below its threshold a circle keeps the start height.
  EXPECT_FLOAT_EQ(t.tangentObjects()[1]->localScale().y, 0.2f);
  EXPECT_FLOAT_EQ(t.tangentObjects()[3]->localScale().y, 0.2f + 0.5f + 2.5f * 0.9f);
  t._scaleBuffer = false;
  runtime.step();
  EXPECT_FLOAT_EQ(t.tangentObjects()[3]->localScale().y, 0.2f + 0.5f + 2.5f * 0.2f);
  EXPECT_FLOAT_EQ(t.tangentObjects()[3]->localScale().x, 2 * t.tangentCircles()[3].w);
}

TEST(PresetSelect, ShowsOnePresetAndIgnoresNumbersOutsideOneToFour) {
  Runtime runtime;
  auto* select = runtime.createObject("Select")->add<PresetSelect>();
  for (int i = 0; i < 4; ++i) select->_preset[std::size_t(i)] = runtime.createObject("P");
  auto states = [&] {
    std::array<bool, 4> on{};
    for (std::size_t i = 0; i < 4; ++i) on[i] = select->_preset[i]->ownActive();
    return on;
  };
  select->ChangeTanCircles(3);
  EXPECT_EQ(states(), (std::array<bool, 4>{false, false, true, false}));
  for (int outside : {0, 5, -1}) {
    select->ChangeTanCircles(outside);
    EXPECT_EQ(states(), (std::array<bool, 4>{false, false, true, false}));
  }
  select->ChangeTanCircles(1);
  EXPECT_EQ(states(), (std::array<bool, 4>{true, false, false, false}));
}

}  // namespace
}  // namespace orbitone
