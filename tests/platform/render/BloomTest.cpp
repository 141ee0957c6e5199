#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace orbitone::test {
namespace {

class Bloom : public RenderTest {
 protected:
  // Brightest channel a little way above a horizontal line of the given emission.
  int glowAbove(glm::vec3 emission, bool bloomOn) {
    auto* stroke = addStroke({{-3, 0, 0}, {3, 0, 0}}, {0.2f, 0.2f, 0.2f, 1}, 0.1f);
    stroke->material()->enableKeyword(Material::kEmissionKeyword);
    stroke->material()->setColor(Material::kEmissionColor, glm::vec4(emission, 1));
    renderer->bloom().enabled = bloomOn;
    Picture picture = render();
    runtime.destroy(&stroke->object());
    return picture.at(pixelOf({0, 0.5f, 0})).brightest();
  }
};

TEST_F(Bloom, EmissionAboveOneSpreadsLightAroundTheLine) {
  camera->setClearColor({0, 0, 0, 1});
  const int hdr = glowAbove({4, 1, 4}, true);
  const int ldr = glowAbove({0.5f, 0.1f, 0.5f}, true);
  const int hdrWithoutBloom = glowAbove({4, 1, 4}, false);
  EXPECT_GT(hdr, 20);
  EXPECT_EQ(ldr, 0);
  EXPECT_EQ(hdrWithoutBloom, 0);
}

TEST_F(Bloom, EmissionNeedsItsKeyword) {
  auto* stroke = addStroke({{-3, 0, 0}, {3, 0, 0}}, {0, 0, 0, 1});
  stroke->material()->setColor(Material::kEmissionColor, {0, 0.6f, 0, 1});
  EXPECT_LT(render().at(pixelOf({0, 0, 0})).g, 5);
  stroke->material()->enableKeyword(Material::kEmissionKeyword);
  EXPECT_NEAR(render().at(pixelOf({0, 0, 0})).g, 153, 2);
}

TEST_F(Bloom, BrightColoursRollOffInsteadOfClipping) {
  // Two HDR levels must stay apart after tone mapping, and neither may wrap past white.
  auto* stroke = addStroke({{-3, 0, 0}, {3, 0, 0}}, {1.5f, 0, 0, 1});
  renderer->bloom().enabled = false;
  int dimmer = render().at(pixelOf({0, 0, 0})).r;
  stroke->material()->setColor(Material::kColor, {3, 0, 0, 1});
  int brighter = render().at(pixelOf({0, 0, 0})).r;
  EXPECT_GT(dimmer, 204);  // above the linear part
  EXPECT_GT(brighter, dimmer);
  EXPECT_LE(brighter, 255);
}

}  // namespace
}  // namespace orbitone::test
