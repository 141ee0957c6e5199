/*
 * Drives a KochLine one frame at a time and compares what it gives its LineStroke with the line's
 * own flat, bent and smoothed point sets. A test builds a line, writes band levels straight into
 * the analyser, steps the runtime and reads the stroke back. The first step after a line is made
 * runs its set-up and draws a frame, so fields and levels written before that step already count.
 * Levels stay as written until a test changes them, because one analyser serves the whole fixture.
 */
#include "visuals/KochLine.h"

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "visuals/KochFixtures.h"

namespace orbitone {
namespace {

using G = KochGenerator;

// A Koch line on its own object with a line stroke, reading an analyser whose band arrays the
// test writes directly (the analyser has no source, so it leaves them alone each frame).
class KochLineTest : public ::testing::Test {
 protected:
  KochLineTest() {
    peer = runtime.createObject("Peer")->add<AudioPeer>();
    runtime.step();  // the analyser's set-up clears its arrays; values are written after it
    // The template carries the emission keyword but no tint, so a test can tell a copied keyword
    // from a colour written into the template by mistake.
    material = Material::create("Glow");
    material->enableKeyword(Material::kEmissionKeyword);
  }

  // Leaves the runtime unstepped, so a caller can still change fields before set-up reads them. It
  // also repoints stroke at the newest line, and strokePoints() then no longer sees earlier ones.
  KochLine& make(G::Settings settings, std::vector<int> bands = {0, 1, 2}) {
    SceneObject* object = runtime.createObject("KochLine");
    stroke = object->add<LineStroke>();
    KochLine* line = object->add<KochLine>(std::move(settings));
    line->_audioPeer = peer;
    line->_audioBand = std::move(bands);
    line->_material = material;
    line->_color = color;
    line->_emissionMultiplier = 2.0f;
    return *line;
  }
  // Returns a copy, so a test can keep one frame's points and compare them after later steps.
  std::vector<glm::vec3> strokePoints() const {
    return {stroke->points().begin(), stroke->points().end()};
  }

  Runtime runtime;
  AudioPeer* peer = nullptr;
  MaterialRef material;
  LineStroke* stroke = nullptr;
  const glm::vec4 color{0.2f, 0.4f, 0.8f, 1.0f};
};

TEST_F(KochLineTest, SetUpShowsTheFlatSetAsALocalClosedLoopWithItsOwnMaterial) {
  KochLine& line = make(test::kochSettings(G::Triangle, G::XAxis, 1));
  // Turned off first, so that the enabled() check proves set-up switches the stroke on instead of
  // passing on its initial state.
  stroke->setEnabled(false);
  runtime.step();
  EXPECT_TRUE(stroke->enabled());
  EXPECT_FALSE(stroke->pointsInWorld());
  EXPECT_TRUE(stroke->loop());
  // Silence: the first frame leaves the line flat.
  EXPECT_EQ(strokePoints(), line.flatPoints());

  ASSERT_NE(stroke->material(), nullptr);
  EXPECT_NE(stroke->material(), material);
  EXPECT_EQ(stroke->material(), line.materialInstance());
  EXPECT_EQ(stroke->material()->getColor(Material::kTintColor), color);
  // The multiplier of 2 scales all four channels: {0.2, 0.4, 0.8, 1} becomes {0.4, 0.8, 1.6, 2}.
  EXPECT_EQ(stroke->material()->getColor(Material::kEmissionColor), color * 2.0f);
  EXPECT_TRUE(stroke->material()->isKeywordEnabled(Material::kEmissionKeyword));
  EXPECT_FALSE(material->hasColor(Material::kTintColor));  // the template is left alone
}

TEST_F(KochLineTest, EachSideFollowsItsOwnBandAndTheClosingPointTheLastSide) {
  // Side i reads the band named at place i of the list: side 0 reads band 5, side 1 band 1 and
  // side 2 band 3. The list is out of step with the side numbers so that mixing up the two would
  // fail.
  KochLine& line = make(test::kochSettings(G::Triangle, G::XAxis, 1), {5, 1, 3});
  runtime.step();
  peer->_audioBandBuffer = {0, 1.0f, 0, 0.5f, 0, 3.0f, 0, 0};  // side 0 clamps to 1
  runtime.step();

  const auto& flat = line.flatPoints();
  const auto& bent = line.bentPoints();
  const auto points = strokePoints();
  // Three sides of four points each, plus the closing point: 3 * 4 + 1 = 13. Side s therefore
  // starts at index 4 * s.
  ASSERT_EQ(points.size(), 13u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(points[k], bent[k]) << k;
  for (int k = 4; k < 8; ++k) EXPECT_EQ(points[k], bent[k]) << k;
  // Band 3 is at 0.5, so side 2 stands halfway between the two sets. The comparison is exact, so
  // interpolating with differently ordered arithmetic could fail by a rounding error.
  for (int k = 8; k < 12; ++k) EXPECT_EQ(points[k], flat[k] + (bent[k] - flat[k]) * 0.5f) << k;
  EXPECT_EQ(points[12], points[0]);

  // Only side 1 bent: side 0's peak falls back while side 1's stays out.
  peer->_audioBandBuffer = {0, 1.0f, 0, 0, 0, 0, 0, 0};
  runtime.step();
  // Index 2 is the middle of side 0, and 4 + 2 = 6 the middle of side 1, where flat and bent
  // differ.
  EXPECT_EQ(strokePoints()[2], flat[2]);
  EXPECT_EQ(strokePoints()[6], bent[6]);
}

TEST_F(KochLineTest, MissingOrOutOfRangeBandIndicesReadAsSilence) {
  // Two entries serve three sides: side 0 has a real band, side 1 names one past the end of the
  // array, and side 2 has no entry. Every real band is at 1, so a stray read would show up as a
  // bent side.
  KochLine& line = make(test::kochSettings(G::Triangle, G::XAxis, 1), {1, 9});
  peer->_audioBandBuffer.fill(1.0f);
  runtime.step();
  const auto points = strokePoints();
  EXPECT_EQ(points[2], line.bentPoints()[2]);
  EXPECT_EQ(points[6], line.flatPoints()[6]);
  EXPECT_EQ(points[10], line.flatPoints()[10]);
}

TEST_F(KochLineTest, ColourFollowsTheChosenBandOnlyWhenAskedTo) {
  struct Case {
    bool colorOnAudio;
    bool useBuffer;
    float band;
    float buffer;
    glm::vec4 tint;
    glm::vec4 emission;
  };
  const glm::vec4 c = color;
  // With audio colour on, tint and emission are both colour * level * 2, so blue 0.8 at level 0.5
  // gives 0.8 and at 0.25 gives 0.4. Band and buffer hold different levels to reveal which array
  // was read.
  const Case cases[] = {
      {false, false, 0.5f, 0.25f, c, c * 2.0f},
      {true, false, 0.5f, 0.25f, c * 0.5f * 2.0f, c * 0.5f * 2.0f},
      {true, true, 0.5f, 0.25f, c * 0.25f * 2.0f, c * 0.25f * 2.0f},
      {true, false, 0.0f, 0.25f, glm::vec4(0.0f), glm::vec4(0.0f)},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(testing::Message() << tc.colorOnAudio << tc.useBuffer << tc.band);
    KochLine& line = make(test::kochSettings(G::Square, G::ZAxis, 1));
    line._colorOnAudio = tc.colorOnAudio;
    line._useBufferOnColor = tc.useBuffer;
    line._audioBandMaterial = 6;
    peer->_audioBand[6] = tc.band;
    peer->_audioBandBuffer[6] = tc.buffer;
    runtime.step();
    EXPECT_EQ(line.materialInstance()->getColor(Material::kTintColor), tc.tint);
    EXPECT_EQ(line.materialInstance()->getColor(Material::kEmissionColor), tc.emission);
  }
}

TEST_F(KochLineTest, WithoutGenerationThePolygonNeverMovesButTheColourStillFollows) {
  // With no generations there are just the three corners and the closing point, hence four points.
  KochLine& line = make(test::kochSettings(G::Triangle, G::XAxis, 0));
  line._colorOnAudio = true;
  runtime.step();
  const auto polygon = strokePoints();
  ASSERT_EQ(polygon.size(), 4u);
  // Both arrays go to 1, so the expected colour is the same whichever of them the line reads.
  peer->_audioBandBuffer.fill(1.0f);
  peer->_audioBand.fill(1.0f);
  runtime.step();
  EXPECT_EQ(strokePoints(), polygon);
  EXPECT_EQ(line.materialInstance()->getColor(Material::kTintColor), color * 2.0f);
}

TEST_F(KochLineTest, BezierOptionDrawsTheSmoothedFrameAndReusesItsStorage) {
  auto settings = test::kochSettings(G::Hexagon, G::XAxis, 3);
  settings._useBezierCurves = true;
  settings._bezierVertexCount = 8;
  KochLine& line = make(settings, {0, 1, 2, 3, 4, 5});
  runtime.step();
  EXPECT_EQ(strokePoints(), KochGenerator::BezierCurve(line.flatPoints(), 8));

  // Six different levels for the six sides, so a smoothed curve built from a single shared level
  // would not match.
  peer->_audioBandBuffer = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f, 0, 0};
  runtime.step();
  // Taken once the buffer has been filled; the same address after another step shows that the
  // frame did not reallocate it.
  const glm::vec3* storage = line.smoothedPoints().data();
  EXPECT_EQ(strokePoints(), KochGenerator::BezierCurve(line.lerpPoints(), 8));
  EXPECT_NE(strokePoints(), KochGenerator::BezierCurve(line.flatPoints(), 8));
  runtime.step();
  EXPECT_EQ(line.smoothedPoints().data(), storage);
}

TEST_F(KochLineTest, AddsAStrokeWhenItsObjectHasNone) {
  SceneObject* object = runtime.createObject("Bare");
  // No material is assigned here either, yet the added stroke must end up with one.
  KochLine* line = object->add<KochLine>(test::kochSettings(G::Triangle, G::XAxis, 1));
  line->_audioPeer = peer;
  line->_audioBand = {0, 1, 2};
  runtime.step();
  LineStroke* added = object->component<LineStroke>();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->pointCount(), 13);
  EXPECT_NE(added->material(), nullptr);
}

}  // namespace
}  // namespace orbitone
