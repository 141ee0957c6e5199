/*
 * Checks the values that gradients, curves and materials hand to drawing, without creating a
 * graphics context. Gradients and curves are sampled on their keys, between them, past both ends
 * and with no keys. Materials are checked for independent copies, for defaults of colours that
 * were not set, and for the final base colour and emission.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/Curve.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"

namespace orbitone {
namespace {

// EXPECT rather than ASSERT, so a mismatch reports all the wrong channels at once.
void expectColor(glm::vec4 actual, glm::vec4 expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "channel " << i;
}

// Colour and alpha have separate key lists and blend separately. At t = 0.25 the colour is halfway
// from red at 0 to green at 0.5, giving (0.5, 0.5, 0), while alpha is a quarter of the way from 1
// to 0, giving 0.75.
TEST(Gradient, EvaluatesAtKeysBetweenThemAndBeyond) {
  // Keys given out of order: the gradient sorts them.
  Gradient g({{{0, 0, 1}, 1.0f}, {{1, 0, 0}, 0.0f}, {{0, 1, 0}, 0.5f}},
             {{1.0f, 0.0f}, {0.0f, 1.0f}});
  struct Case {
    float t;
    glm::vec4 expected;
  };
  for (const Case& c :
       {Case{0.0f, {1, 0, 0, 1}}, Case{0.25f, {0.5f, 0.5f, 0, 0.75f}}, Case{0.5f, {0, 1, 0, 0.5f}},
        Case{0.75f, {0, 0.5f, 0.5f, 0.25f}}, Case{1.0f, {0, 0, 1, 0}}, Case{-3.0f, {1, 0, 0, 1}},
        Case{7.0f, {0, 0, 1, 0}}}) {
    SCOPED_TRACE(c.t);
    expectColor(g.evaluate(c.t), c.expected);
  }
}

TEST(Gradient, KeysInsideTheRangeHoldTheirColourOutwards) {
  // 0.45 is midway between the keys at 0.3 and 0.6, hence half red and half blue. The single alpha
  // key applies at any t.
  Gradient g({{{1, 0, 0}, 0.3f}, {{0, 0, 1}, 0.6f}}, {{0.5f, 0.4f}});
  expectColor(g.evaluate(0.1f), {1, 0, 0, 0.5f});
  expectColor(g.evaluate(0.45f), {0.5f, 0, 0.5f, 0.5f});
  expectColor(g.evaluate(0.9f), {0, 0, 1, 0.5f});
}

TEST(Gradient, FixedModeJumpsAndEmptyIsWhite) {
  Gradient fixed({{{1, 0, 0}, 0.0f}, {{0, 1, 0}, 0.5f}}, {}, Gradient::Mode::Fixed);
  expectColor(fixed.evaluate(0.0f), {1, 0, 0, 1});
  // Fixed mode takes the colour of the next key at or after t: 0.2 lies past the red key at 0, so
  // it already shows the green of 0.5. Without alpha keys the result is opaque.
  expectColor(fixed.evaluate(0.2f), {0, 1, 0, 1});
  expectColor(Gradient().evaluate(0.3f), {1, 1, 1, 1});
  // NaN compares false with everything, so the empty case must not depend on comparing t.
  expectColor(Gradient().evaluate(std::numeric_limits<float>::quiet_NaN()), {1, 1, 1, 1});
}

TEST(Curve, EvaluatesAtKeysBetweenThemAndBeyond) {
  // A key is time, value, incoming tangent, outgoing tangent.
  Curve flat({{0.0f, 1.0f, 0, 0}, {1.0f, 3.0f, 0, 0}});  // zero tangents: an eased S
  Curve straight = Curve::polyline({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
  struct Case {
    const Curve* curve;
    float t;
    float expected;
  };
  // Worked through for t = 0.25 on the flat curve: 3t^2 - 2t^3 = 0.1875 - 0.03125 = 0.15625, and 1
  // + 2 * 0.15625 = 1.3125.
  for (const Case& c :
       {Case{&flat, 0.0f, 1.0f}, Case{&flat, 1.0f, 3.0f}, Case{&flat, 0.5f, 2.0f},
        Case{&flat, 0.25f, 1.3125f},  // 1 + 2 * (3t^2 - 2t^3)
        Case{&flat, -1.0f, 1.0f}, Case{&flat, 2.0f, 3.0f}, Case{&straight, 0.25f, 0.5f},
        Case{&straight, 0.5f, 1.0f}, Case{&straight, 0.75f, 0.5f}}) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(c.curve->evaluate(c.t), c.expected, 1e-5f);
  }
}

TEST(Curve, TangentsShapeTheSegmentAndKeysStayReadable) {
  // From value 0 at time 0 to value 4 at time 2: a slope of 2, so time 0.5 gives 1.
  Curve curve = Curve::linear(0.0f, 0.0f, 2.0f, 4.0f);
  EXPECT_NEAR(curve.evaluate(0.5f), 1.0f, 1e-5f);
  EXPECT_EQ(curve.addKey(1.0f, 10.0f), 1);  // inserted in time order
  ASSERT_EQ(curve.length(), 3);
  EXPECT_FLOAT_EQ(curve[1].time, 1.0f);
  EXPECT_FLOAT_EQ(curve[1].value, 10.0f);
  EXPECT_FLOAT_EQ(curve.evaluate(1.0f), 10.0f);
  // An infinite tangent turns the segment into a step: the first value holds until the next key is
  // reached.
  Curve stepped({{0.0f, 1.0f, 0, INFINITY}, {1.0f, 5.0f, INFINITY, 0}});
  EXPECT_FLOAT_EQ(stepped.evaluate(0.9f), 1.0f);
  EXPECT_FLOAT_EQ(Curve().evaluate(0.5f), 0.0f);
  EXPECT_FLOAT_EQ(Curve::constant(2.5f).evaluate(9.0f), 2.5f);
}

TEST(Material, CopiesAreIndependentAndUnsetColoursHaveDefaults) {
  auto original = Material::create("Glow");
  original->setColor(Material::kTintColor, {1, 0, 0, 1});
  original->enableKeyword(Material::kEmissionKeyword);
  auto copy = original->copy();
  copy->setColor(Material::kTintColor, {0, 1, 0, 1});
  copy->disableKeyword(Material::kEmissionKeyword);

  expectColor(original->getColor(Material::kTintColor), {1, 0, 0, 1});
  EXPECT_TRUE(original->isKeywordEnabled(Material::kEmissionKeyword));
  expectColor(copy->getColor(Material::kTintColor), {0, 1, 0, 1});
  EXPECT_FALSE(copy->isKeywordEnabled(Material::kEmissionKeyword));
  EXPECT_EQ(copy->name(), "Glow");

  // Asking for an unset colour still gives an answer, so hasColor is the way to tell a default
  // from a stored white.
  EXPECT_FALSE(copy->hasColor(Material::kColor));
  expectColor(copy->getColor(Material::kColor), {1, 1, 1, 1});
  expectColor(copy->getColor(Material::kEmissionColor), {0, 0, 0, 1});
  // Shading: colour x tint, and emission only while its keyword is on.
  copy->setColor(Material::kColor, {0.5f, 0.5f, 0.5f, 1});
  copy->setColor(Material::kEmissionColor, {2, 2, 2, 1});
  // Per channel, (0.5, 0.5, 0.5) times the green tint (0, 1, 0) leaves (0, 0.5, 0).
  expectColor(copy->baseColor(), {0, 0.5f, 0, 1});
  expectColor(copy->emission(), {0, 0, 0, 0});
  copy->enableKeyword(Material::kEmissionKeyword);
  // The stored alpha of 1 comes back as 0: emission adds light, not coverage.
  expectColor(copy->emission(), {2, 2, 2, 0});
}

}  // namespace
}  // namespace orbitone
