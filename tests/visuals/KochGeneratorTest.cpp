/*
 * Checks the Koch generator's geometry: the starting polygon, the points each generation inserts,
 * and the smoothing curve. Most fixture tests build a generator from shared settings and compare
 * its flat points, which lie on the straight edges, with its bent points, where the curve's keys
 * have pushed them sideways. Closed figures repeat their first corner at the end, so the expected
 * sizes carry one extra point. The polygon table and the curve smoothing are static functions and
 * are tested without a runtime.
 */
#include "visuals/KochGenerator.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/Runtime.h"
#include "visuals/KochFixtures.h"

namespace orbitone {
namespace {

using test::kochSettings;
using G = KochGenerator;

// The tolerance is absolute and applies to each component, which suits figures of about unit size.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class KochGeneratorTest : public ::testing::Test {
 protected:
  // The generator belongs to the fixture's runtime, so the returned reference, and the point lists
  // read through it, stay valid until the test ends.
  KochGenerator& make(G::Settings settings) {
    return *runtime.createObject("Koch")->add<KochGenerator>(std::move(settings));
  }
  Runtime runtime;
};

TEST_F(KochGeneratorTest, SquareOnZAxisStartsAt45DegreesFromZTowardsX) {
  const KochGenerator& square = make(kochSettings(G::Square, G::ZAxis, 0));
  const auto& p = square.flatPoints();
  ASSERT_EQ(p.size(), 5u);
  // sin 45 and cos 45 degrees are both 0.7071, the corner coordinates on a circle of radius 1.
  const float c = std::sqrt(0.5f);
  expectNear(p[0], {c, 0, c});
  expectNear(p[1], {c, 0, -c});
  expectNear(p[2], {-c, 0, -c});
  expectNear(p[3], {-c, 0, c});
  EXPECT_EQ(p[4], p[0]);
}

TEST_F(KochGeneratorTest, AxesChooseThePlaneAndTurnCounterClockwiseAboutTheirNormal) {
  struct Case {
    int axis;
    glm::vec3 first;
    glm::vec3 second;  // the hexagon's corners are 60 degrees apart, starting at 30
  };
  // The first corner sits at 30 degrees (0.866, 0.5) and the second at 30 + 60 = 90 degrees (0,
  // 1); each axis maps that pair onto different coordinates.
  const float c = std::cos(glm::radians(30.0f)), s = 0.5f;
  const Case cases[] = {
      {G::XAxis, {c, s, 0}, {0, 1, 0}},
      {G::YAxis, {0, c, s}, {0, 0, 1}},
      {G::ZAxis, {s, 0, c}, {1, 0, 0}},
      {7, {0, c, s}, {0, 0, 1}},  // an unknown axis behaves as YAxis
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.axis);
    auto settings = kochSettings(G::Hexagon, static_cast<G::_axis>(tc.axis), 0);
    const KochGenerator& hexagon = make(settings);
    ASSERT_EQ(hexagon.flatPoints().size(), 7u);
    expectNear(hexagon.flatPoints()[0], tc.first);
    expectNear(hexagon.flatPoints()[1], tc.second);
  }
}

TEST(KochPolygonShape, PointCountsRotationsAndWholeDegreeSteps) {
  struct Case {
    int initiator;
    int points;
    float rotation;
    float step;
  };
  const Case cases[] = {{G::Triangle, 3, 0, 120},
                        {G::Square, 4, 45, 90},
                        {G::Pentagon, 5, 36, 72},
                        {G::Hexagon, 6, 30, 60},
                        {G::Heptagon, 7, 25.71428f, 51},
                        {G::Octagon, 8, 22.5f, 45},
                        {6, 3, 0, 120},
                        {-1, 3, 0, 120}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.initiator);
    const auto shape = KochGenerator::polygonShape(static_cast<G::_initiator>(tc.initiator));
    EXPECT_EQ(shape.points, tc.points);
    EXPECT_FLOAT_EQ(shape.initialRotation, tc.rotation);
    EXPECT_FLOAT_EQ(shape.stepAngle, tc.step);
  }
}

// Six steps of 51 degrees cover 306, so the edge back to the first corner has to span the
// remaining 54.
TEST_F(KochGeneratorTest, HeptagonClosesWithA54DegreeGap) {
  const auto& p = make(kochSettings(G::Heptagon, G::XAxis, 0)).flatPoints();
  ASSERT_EQ(p.size(), 8u);
  auto angleBetween = [](glm::vec3 a, glm::vec3 b) {
    return glm::degrees(std::acos(glm::dot(glm::normalize(a), glm::normalize(b))));
  };
  EXPECT_NEAR(glm::degrees(std::atan2(p[0].y, p[0].x)), 25.71428f, 1e-3f);
  for (int i = 0; i + 1 < 7; ++i) EXPECT_NEAR(angleBetween(p[i], p[i + 1]), 51.0f, 1e-2f) << i;
  EXPECT_NEAR(angleBetween(p[6], p[0]), 54.0f, 1e-2f);
}

TEST_F(KochGeneratorTest, ClassicBumpOnATriangleGives13PointsWithAnEquilateralPeak) {
  const KochGenerator& koch = make(kochSettings(G::Triangle, G::XAxis, 1));
  const auto& flat = koch.flatPoints();
  const auto& bent = koch.bentPoints();
  ASSERT_EQ(flat.size(), 13u);
  ASSERT_EQ(bent.size(), 13u);
  EXPECT_EQ(koch.generationCount(), 1);

  // Each edge becomes four segments, so indexes 0 and 4 are neighbouring corners and 3 * 4 + 1
  // gives the 13 points.
  const glm::vec3 a = flat[0], b = flat[4];
  const float edge = glm::distance(a, b);
  EXPECT_NEAR(edge, std::sqrt(3.0f), 1e-4f);  // a triangle of circumradius 1
  // Flat points lie on the edge at the key times; corners and the thirds stay put when bent.
  expectNear(flat[1], a + (b - a) / 3.0f);
  expectNear(flat[2], (a + b) * 0.5f);
  expectNear(flat[3], a + (b - a) * (2.0f / 3.0f));
  for (int k : {0, 1, 3, 4, 12}) expectNear(bent[k], flat[k]);
  // The peak makes an equilateral triangle with the thirds, on the far side from the centre.
  EXPECT_NEAR(glm::distance(bent[2], bent[1]), edge / 3.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(bent[2], bent[3]), edge / 3.0f, 1e-4f);
  // An edge's middle lies 0.5 from the centre. The peak adds sqrt(3) / 6 * sqrt(3) = 0.5, which
  // puts it at 1.0, level with the corners.
  EXPECT_GT(glm::length(bent[2]), glm::length(flat[2]));
  EXPECT_EQ(flat[12], flat[0]);

  // The smoothed set is built from the bent one: 6 arcs of 9 samples.
  EXPECT_EQ(koch.smoothedPoints().size(), 54u);
}

// Direction and sign multiply: turning one of them round pushes the peak inwards, turning both
// round pushes it out again.
TEST_F(KochGeneratorTest, SideOfThePushFollowsOutwardsAndTheSignOfTheKey) {
  struct Case {
    bool outwards;
    float scale;
    bool bulgesOut;
  };
  const Case cases[] = {
      {true, 1.0f, true}, {false, 1.0f, false}, {true, -1.0f, false}, {false, -1.0f, true}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(testing::Message() << tc.outwards << " " << tc.scale);
    const KochGenerator& koch = make(kochSettings(G::Square, G::ZAxis, 1, tc.outwards, tc.scale));
    const float peak = glm::length(koch.bentPoints()[2]);
    const float midEdge = glm::length(koch.flatPoints()[2]);
    EXPECT_EQ(peak > midEdge, tc.bulgesOut);
    // The square's edge is sqrt(2) long, so the push is 0.408 either way: from 0.707 at mid-edge
    // to 1.115 outwards or 0.299 inwards.
    EXPECT_NEAR(std::abs(peak - midEdge), std::sqrt(2.0f) * std::sqrt(3.0f) / 6.0f, 1e-4f);
  }
}

// Each generation replaces an edge with one edge per gap between keys. Five keys make four, so two
// generations on a triangle give 3 * 4 * 4 edges plus the closing point, 49 in all; two keys make
// one and add nothing.
TEST_F(KochGeneratorTest, GenerationsMultiplyThePointCount) {
  struct Case {
    int initiator;
    int generations;
    std::vector<CurveKey> keys;
    std::size_t points;
  };
  const std::vector<CurveKey> twoKeys = {{0, 0}, {1, 0}};
  const Case cases[] = {
      {G::Triangle, 2, test::kochBump().keys(), 3 * 16 + 1},
      {G::Hexagon, 3, test::kochBump().keys(), 6 * 64 + 1},
      {G::Square, 2, twoKeys, 5},  // only the corners again
  };
  for (const auto& tc : cases) {
    auto settings =
        kochSettings(static_cast<G::_initiator>(tc.initiator), G::XAxis, tc.generations);
    settings._generator = Curve(tc.keys);
    const KochGenerator& koch = make(settings);
    EXPECT_EQ(koch.flatPoints().size(), tc.points);
    EXPECT_EQ(koch.bentPoints().size(), tc.points);
    EXPECT_EQ(koch.generationCount(), tc.generations);
  }
}

TEST_F(KochGeneratorTest, NoGenerationLeavesThePolygonInBothSetsAndNoSmoothedSet) {
  const KochGenerator& koch = make(kochSettings(G::Pentagon, G::XAxis, 0));
  EXPECT_EQ(koch.generationCount(), 0);
  EXPECT_EQ(koch.flatPoints().size(), 6u);
  // With no generation to push anything, the two sets must match exactly, without a tolerance.
  EXPECT_EQ(koch.bentPoints(), koch.flatPoints());
  EXPECT_TRUE(koch.smoothedPoints().empty());
}

// With all corners at the origin, the edges have no direction, and normalising a zero vector would
// give NaN. The exact comparison catches that too, because NaN equals nothing.
TEST_F(KochGeneratorTest, ZeroSizeFigureStaysFinite) {
  auto settings = kochSettings(G::Triangle, G::XAxis, 1);
  settings._initiatorSize = 0.0f;
  for (glm::vec3 p : make(settings).bentPoints()) EXPECT_EQ(p, glm::vec3(0.0f));
}

// t grows by repeated float addition, and the sample at t = 1 exists only if the sum does not
// overshoot. Eighths are exact in binary, so 8 steps give 9 samples; ten additions of 0.1f end
// just above 1, so 10 steps give 10.
TEST(BezierCurve, SamplesPerArcDependOnSinglePrecisionAccumulation) {
  const std::vector<glm::vec3> three = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  struct Case {
    int vertexCount;
    std::size_t samples;
  };
  const Case cases[] = {{1, 2}, {3, 4}, {8, 9}, {10, 10}, {12, 13}, {16, 17}, {20, 20}, {25, 25}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.vertexCount);
    const auto out = KochGenerator::BezierCurve(three, tc.vertexCount);
    ASSERT_EQ(out.size(), tc.samples);
    EXPECT_EQ(out.front(), three[0]);
    // The second sample is at t = 1 / n, where the middle control point of height 1 contributes
    // 2t(1 - t); for n = 8 that is 2 * 0.125 * 0.875 = 0.21875.
    EXPECT_NEAR(out[1].y, 2.0f * (1.0f / tc.vertexCount) * (1.0f - 1.0f / tc.vertexCount), 1e-5f);
  }
}

// An arc uses three points and shares its last with the next, so 13 points make 6 arcs of 9
// samples, 54 in all.
TEST(BezierCurve, ArcsShareEndsAndATrailingPointIsDropped) {
  std::vector<glm::vec3> points;
  for (int i = 0; i < 13; ++i) points.push_back({static_cast<float>(i), i % 2 ? 1.0f : 0.0f, 0});
  const auto thirteen = KochGenerator::BezierCurve(points, 8);
  ASSERT_EQ(thirteen.size(), 54u);
  // t reaches 1 exactly with 8 steps: each arc ends on the next one's start.
  EXPECT_EQ(thirteen[8], points[2]);
  EXPECT_EQ(thirteen[9], points[2]);
  EXPECT_EQ(thirteen.back(), points[12]);

  points.pop_back();
  // Twelve points fill only 5 arcs, up to index 10; index 11 has no partner to form another and is
  // left out.
  const auto twelve = KochGenerator::BezierCurve(points, 8);
  EXPECT_EQ(twelve.size(), 45u);
  EXPECT_EQ(twelve.back(), points[10]);

  // At 20 steps the rounding drops each arc's end sample, leaving 20 per arc instead of 21.
  EXPECT_EQ(KochGenerator::BezierCurve(points, 20).size(), 5u * 20u);
  EXPECT_TRUE(KochGenerator::BezierCurve({{0, 0, 0}, {1, 0, 0}}, 8).empty());
}

TEST(BezierCurve, ReusedOutputMatchesAFreshOneAndNonPositiveCountsDoNotSmooth) {
  const std::vector<glm::vec3> five = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, -2, 0}, {4, 0, 0}};
  // Starts longer than the result and full of nines, so leftover or appended values would break
  // the match; five points make 2 arcs of 10 samples, 20 in all.
  std::vector<glm::vec3> reused(100, glm::vec3(9.0f));
  KochGenerator::BezierCurve(five, 10, reused);
  EXPECT_EQ(reused, KochGenerator::BezierCurve(five, 10));
  // Stepping t by 1/0 or a negative step would never pass 1.
  EXPECT_EQ(KochGenerator::BezierCurve(five, 0), five);
  EXPECT_EQ(KochGenerator::BezierCurve(five, -4), five);
}

}  // namespace
}  // namespace orbitone
