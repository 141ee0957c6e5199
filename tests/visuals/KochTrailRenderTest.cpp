// Koch trails drawn by the real renderer headless: after a second of loud music each trail is a
// glowing streak behind its head in its own gradient colour, and silence leaves nothing lit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "support/TempDir.h"
#include "visuals/KochFixtures.h"
#include "visuals/KochTrail.h"

namespace orbitone {
namespace {

// Each test gets its own scene: a camera ten units back on black, a peer whose levels the test
// writes, and a one-generation triangle with three trails listening to bands 0, 1 and 2. The GL
// context is shared by the suite, while the renderer and target are rebuilt for each test.
class KochTrailRender : public ::testing::Test {
 protected:
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 360;

  static void SetUpTestSuite() {
    // release() hands the context to the static pointer, so it is made once and reused if the
    // suite runs again.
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
    SceneObject* templates = runtime.createObject("Templates");
    // The template sits under an inactive holder, so only the copies the trail object makes of it
    // are drawn.
    templates->setActive(false);
    SceneObject* prefab = runtime.createObject("Trail", templates);
    prefab->add<TrailStroke>()->setMinVertexDistance(0.02f);

    auto settings = test::kochSettings(KochGenerator::Triangle, KochGenerator::XAxis, 1);
    settings._initiatorSize = 3.5f;
    trail = runtime.createObject("KochTrail")->add<KochTrail>(settings);
    trail->_trailPrefab = prefab;
    auto material = Material::create("TrailGlow");
    material->enableKeyword(Material::kEmissionKeyword);
    trail->_trailMaterial = material;
    // Red, green and blue trails (the gradient's end is never used).
    trail->_trailColor = Gradient({{{1, 0, 0}, 0.0f}, {{0, 1, 0}, 1.0f / 3}, {{0, 0, 1}, 2.0f / 3}},
                                  {{1, 0}, {1, 1}});
    trail->_trailWidthCurve = Curve::linear(0, 1, 1, 0.2f);
    trail->_audioPeer = peer;
    trail->_audioBand = {0, 1, 2};
    // At amplitude 1 a head moves 8 units a second, about 0.13 a frame at 60 frames a second. That
    // is well above the 0.02 minimum vertex distance, so the streak keeps gaining points.
    trail->_speedMinMax = {0.0f, 8.0f};
    trail->_widthMinMax = {0.05f, 0.3f};
    trail->_trailTimeMinMax = {0.1f, 0.8f};
    trail->_colorMultiplier = 1.5f;
    // Set-up runs in this step and clears the peer's arrays, so a test must write its levels
    // afterwards. It also fills _trail, which the test indexes.
    runtime.step();
  }
  void TearDown() override {
    target.reset();
    renderer.reset();
  }

  std::vector<std::uint8_t> render() {
    renderer->renderCameras(runtime, *target);
    std::vector<std::uint8_t> pixels;
    renderer->readPixels(*target, pixels);
    return pixels;
  }
  // The colour at a world point, or the brightest within two pixels of it.
  std::array<int, 3> near(const std::vector<std::uint8_t>& pixels, glm::vec3 world) const {
    // The point must lie at least two pixels inside the picture, because the 5 x 5 search around
    // it is not clamped to the edges.
    const glm::vec3 p = camera->worldToPixel(world, kWidth, kHeight);
    std::array<int, 3> best{0, 0, 0};
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        // Rows come first and each pixel takes four bytes: pixel (240, 180) starts at (180 * 480 +
        // 240) * 4 = 346560.
        const std::size_t i = (static_cast<std::size_t>(int(p.y) + dy) * kWidth +
                               static_cast<std::size_t>(int(p.x) + dx)) *
                              4;
        if (pixels[i] + pixels[i + 1] + pixels[i + 2] > best[0] + best[1] + best[2])
          best = {pixels[i], pixels[i + 1], pixels[i + 2]};
      }
    return best;
  }
  static int litPixels(const std::vector<std::uint8_t>& pixels) {
    int lit = 0;
    // The brightest channel decides, so a pure blue trail counts as much as a white one; alpha is
    // left out.
    for (std::size_t i = 0; i < pixels.size(); i += 4)
      lit += std::max({pixels[i], pixels[i + 1], pixels[i + 2]}) > 80;
    return lit;
  }

  Runtime runtime;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<OffscreenTarget> target;
  Camera* camera = nullptr;
  AudioPeer* peer = nullptr;
  KochTrail* trail = nullptr;

 private:
  static inline GraphicsContext* context_ = nullptr;  // lives as long as the test binary
};

TEST_F(KochTrailRender, LoudMusicDrawsAGlowingStreakPerTrailAndSilenceNone) {
  peer->_Amplitude = 1.0f;
  peer->_audioBand.fill(1.0f);
  // The plain band drives glow and opacity, the buffered one width and length, so both are needed
  // for a full streak.
  peer->_audioBandBuffer.fill(1.0f);
  // One second outlasts the longest trail time of 0.8 s, so the streaks have reached full length.
  runtime.stepFrames(60, 1.0 / 60);
  const auto loud = render();
  EXPECT_GT(litPixels(loud), 1500);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto head = near(loud, trail->_trail[static_cast<std::size_t>(i)].GO->position());
    EXPECT_GT(head[static_cast<std::size_t>(i)], 200);  // its own colour at its head
    // Only the next channel is compared, wrapping round: the blue trail (2) is checked against red
    // (0).
    EXPECT_LT(head[static_cast<std::size_t>((i + 1) % 3)], head[static_cast<std::size_t>(i)]);
  }
  test::TempDir dir("koch-trail");
  const std::string png = dir.file("koch_trail.png");
  EXPECT_TRUE(renderer->writePng(png, *camera, 640, 480)) << png;

  // Silence: every band at 0 makes the trails transparent, wherever they are.
  peer->_audioBand.fill(0.0f);
  peer->_audioBandBuffer.fill(0.0f);
  // The amplitude is still 1, so the heads keep moving and the trails keep points. The picture
  // must go dark through colour and alpha alone, within this single frame.
  runtime.step(1.0 / 60);
  EXPECT_EQ(litPixels(render()), 0);
}

}  // namespace
}  // namespace orbitone
