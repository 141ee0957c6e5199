/*
 * Checks the ways a rendered picture gets back to the CPU: an immediate read, a queued
 * PixelReadback and a PNG file. The fixture's render() draws into the target and supplies the
 * reference bytes, and the other routes must match them exactly. A readback request takes what the
 * target holds at that moment, so render() comes before request(), and takeReady() later hands
 * results back oldest first with the caller's tag.
 */
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdio>
#include <fstream>

#include "RenderFixture.h"
#include "platform/render/PixelReadback.h"
#include "support/TempDir.h"

namespace orbitone::test {
namespace {

TEST_F(RenderTest, SyncAndAsyncReadBackGiveTheSameImage) {
  auto* stroke = addStroke({{-3, -1, 0}, {3, 1, 0}, {0, 3, 0}}, {0.2f, 0.6f, 0.9f, 1});
  stroke->setLoop(true);
  Picture sync = render();

  PixelReadback readback(2);
  ASSERT_TRUE(readback.request(*target, 42));
  std::vector<std::uint8_t> async;
  ReadbackInfo info;
  // Waiting makes the result independent of how far the GPU has got; a take that does not wait may
  // come back empty-handed.
  ASSERT_TRUE(readback.takeReady(async, &info, /*wait=*/true));
  EXPECT_EQ(info.tag, 42u);
  EXPECT_EQ(info.width, kWidth);
  EXPECT_EQ(info.height, kHeight);
  EXPECT_EQ(async, sync.bytes());
  EXPECT_EQ(readback.pending(), 0);
  EXPECT_FALSE(readback.takeReady(async));  // nothing left
}

TEST_F(RenderTest, AsyncReadBackKeepsRequestOrderAndRefusesWhenFull) {
  PixelReadback readback(2);
  std::vector<std::vector<std::uint8_t>> expected;
  for (int frame = 0; frame < 2; ++frame) {
    // Each frame gets its own red level, 0.1 and then 0.2, so results returned in the wrong order
    // would differ in pixels as well as in tag.
    camera->setClearColor({0.1f * float(frame + 1), 0, 0, 1});
    expected.push_back(render().bytes());
    ASSERT_TRUE(readback.request(*target, static_cast<std::uint64_t>(frame)));
  }
  // The refused request must leave the queue untouched: the takes below still return tags 0 and 1.
  EXPECT_FALSE(readback.request(*target, 9));  // both slots in flight
  EXPECT_EQ(readback.pending(), 2);

  std::vector<std::uint8_t> pixels;
  for (std::uint64_t frame = 0; frame < 2; ++frame) {
    ReadbackInfo info;
    ASSERT_TRUE(readback.takeReady(pixels, &info, true));
    EXPECT_EQ(info.tag, frame);
    EXPECT_EQ(pixels, expected[frame]);
  }
}

TEST_F(RenderTest, PngSnapshotHoldsWhatTheCameraSees) {
  // A glowing hexagon over a dark clear colour; kept in the build folder for a look.
  std::vector<glm::vec3> hexagon;
  for (int i = 0; i < 6; ++i) {
    float a = glm::radians(60.0f * float(i) + 30.0f);
    hexagon.push_back({3 * std::cos(a), 3 * std::sin(a), 0});
  }
  auto* stroke = addStroke(hexagon, {0.2f, 0.5f, 1.0f, 1}, 0.08f);
  stroke->setLoop(true);
  stroke->material()->enableKeyword(Material::kEmissionKeyword);
  stroke->material()->setColor(Material::kEmissionColor, {0.6f, 1.5f, 3.0f, 1});
  addStroke({{-2, 0, 0}, {2, 0, 0}}, {1, 0.4f, 0.1f, 1}, 0.3f)
      ->setColorGradient(Gradient::between({1, 1, 0, 1}, {1, 0, 0.5f, 0.2f}));

  test::TempDir dir("render");
  const std::string path = dir.file("render_line.png");
  ASSERT_TRUE(renderer->writePng(path, *camera, 480, 360));

  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes the decoded data RGBA whatever the file stores, so it can be
  // compared byte for byte.
  stbi_uc* decoded = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 360);
  // The direct render needs a target of the snapshot's size, or the two pictures would not line
  // up.
  target = std::make_unique<OffscreenTarget>(480, 360);
  Picture direct = render();
  EXPECT_TRUE(std::equal(direct.bytes().begin(), direct.bytes().end(), decoded));
  stbi_image_free(decoded);
}

TEST_F(RenderTest, PngToAMissingFolderFails) {
  EXPECT_FALSE(renderer->writePng("/nonexistent-folder/x.png", *camera, 16, 16));
}

}  // namespace
}  // namespace orbitone::test
