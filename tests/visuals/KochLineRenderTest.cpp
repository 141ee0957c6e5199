// Koch lines drawn by the real renderer into a headless GL context: silence draws the flat
// figure, a band at 1 the bent one, and the picture shows the difference where the bumps are.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "support/TempDir.h"
#include "visuals/KochFixtures.h"
#include "visuals/KochLine.h"

namespace orbitone {
namespace {

class KochLineRender : public ::testing::Test {
 protected:
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 360;

  static void SetUpTestSuite() {
    if (!context_) context_ = GraphicsContext::createHeadless().release();
  }

  void SetUp() override {
    ASSERT_NE(context_, nullptr) << "no headless GL context";
    context_->makeCurrent();
    renderer = std::make_unique<Renderer>(*context_);
    target = std::make_unique<OffscreenTarget>(kWidth, kHeight);
    SceneObject* eye = runtime.createObject("Camera");
    eye->setPosition({0, 0, -10});
    camera = eye->add<Camera>();
    camera->setClearColor({0, 0, 0, 1});

    peer = runtime.createObject("Peer")->add<AudioPeer>();
    auto settings = test::kochSettings(KochGenerator::Triangle, KochGenerator::XAxis, 1);
    settings._initiatorSize = 3.5f;
    SceneObject* holder = runtime.createObject("KochLine");
    holder->add<LineStroke>()->setWidth(0.08f);
    line = holder->add<KochLine>(settings);
    line->_audioPeer = peer;
    line->_audioBand = {0, 1, 2};
    line->_material = Material::create("Glow");
    line->_material->enableKeyword(Material::kEmissionKeyword);
    line->_color = {0.2f, 0.6f, 1.0f, 1.0f};
    line->_emissionMultiplier = 1.5f;
    runtime.step();
  }
  void TearDown() override {
    target.reset();
    renderer.reset();
  }

  void setBands(float level) {
    peer->_audioBandBuffer.fill(level);
    runtime.step();
  }
  std::vector<std::uint8_t> render() {
    renderer->renderCameras(runtime, *target);
    std::vector<std::uint8_t> pixels;
    renderer->readPixels(*target, pixels);
    return pixels;
  }
  // Brightest channel at a world point (rows top down, as read back).
  int brightnessAt(const std::vector<std::uint8_t>& pixels, glm::vec3 world) const {
    const glm::vec3 p = camera->worldToPixel(world, kWidth, kHeight);
    const std::size_t i =
        (static_cast<std::size_t>(p.y) * kWidth + static_cast<std::size_t>(p.x)) * 4;
    return std::max({pixels[i], pixels[i + 1], pixels[i + 2]});
  }
  static int litPixels(const std::vector<std::uint8_t>& pixels) {
    int lit = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
      lit += std::max({pixels[i], pixels[i + 1], pixels[i + 2]}) > 100;
    return lit;
  }

  Runtime runtime;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<OffscreenTarget> target;
  Camera* camera = nullptr;
  AudioPeer* peer = nullptr;
  KochLine* line = nullptr;

 private:
  static inline GraphicsContext* context_ = nullptr;  // lives as long as the test binary
};

TEST_F(KochLineRender, SilenceDrawsTheFlatFigureAndAFullBandTheBentOne) {
  const auto& flat = line->flatPoints();
  const auto& bent = line->bentPoints();

  const auto silent = render();
  setBands(1.0f);
  const auto loud = render();

  EXPECT_GT(litPixels(silent), 500);
  EXPECT_GT(litPixels(loud), litPixels(silent));  // the bumps make the outline longer
  for (int side = 0; side < 3; ++side) {
    SCOPED_TRACE(side);
    const int k = side * 4;
    // Corners belong to both figures.
    EXPECT_GT(brightnessAt(silent, flat[k]), 100);
    EXPECT_GT(brightnessAt(loud, flat[k]), 100);
    // The middle of each edge is drawn only while flat; the bump's peak only while bent.
    EXPECT_GT(brightnessAt(silent, flat[k + 2]), 100);
    EXPECT_LT(brightnessAt(loud, flat[k + 2]), 40);
    EXPECT_LT(brightnessAt(silent, bent[k + 2]), 40);
    EXPECT_GT(brightnessAt(loud, bent[k + 2]), 100);
  }

  test::TempDir dir("koch-line");
  const std::string png = dir.file("koch_line.png");
  EXPECT_TRUE(renderer->writePng(png, *camera, 640, 480)) << png;
}

TEST_F(KochLineRender, EachSideBendsWithItsOwnBand) {
  peer->_audioBandBuffer = {0, 1.0f, 0, 0, 0, 0, 0, 0};
  runtime.step();
  const auto picture = render();
  const auto& flat = line->flatPoints();
  const auto& bent = line->bentPoints();
  EXPECT_GT(brightnessAt(picture, flat[2]), 100);  // side 0 (band 0) flat
  EXPECT_GT(brightnessAt(picture, bent[6]), 100);  // side 1 (band 1) bent
  EXPECT_LT(brightnessAt(picture, flat[6]), 40);
  EXPECT_GT(brightnessAt(picture, flat[10]), 100);  // side 2 (band 2) flat
}

}  // namespace
}  // namespace orbitone
