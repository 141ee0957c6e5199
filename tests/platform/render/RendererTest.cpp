/*
 * Draws strokes through real cameras and checks the resulting pixels. It covers where a line
 * lands, its width, colour and joins, what a camera leaves out, the order of several cameras, and
 * batching into draw calls. Most tests build a scene with the fixture, call render() and probe
 * both a point that must be lit and one that must stay clear. The first and last tests instead
 * create their own headless and window contexts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RenderFixture.h"
#include "platform/render/Gl.h"

namespace orbitone::test {
namespace {

TEST(HeadlessContext, ComesUpWithCoreGl33OrLater) {
  auto context = GraphicsContext::createHeadless();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->kind(), GraphicsContext::Kind::Headless);
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Version as one number: 3.3 becomes 33 and 4.1 becomes 41, so a single comparison covers both
  // parts.
  EXPECT_GE(major * 10 + minor, 33) << context->versionString();
  EXPECT_FALSE(context->rendererName().empty());
}

TEST_F(RenderTest, LineIsLitWhereItIsAndClearColourElsewhere) {
  addStroke({{-3, 0, 0}, {3, 0, 0}}, {0.0f, 0.7f, 0.0f, 1.0f});
  Picture picture = render();

  Rgba middle = picture.at(pixelOf({0, 0, 0}));
  EXPECT_NEAR(middle.r, 0, 1);
  EXPECT_NEAR(middle.g, 179, 2);  // 0.7, below the tone map's knee: unchanged
  EXPECT_NEAR(middle.b, 0, 1);
  EXPECT_GT(picture.at(pixelOf({2.5f, 0, 0})).g, 170);
  // At the default width of 0.2 the line reaches just 0.1 above its centre, so y = 1 is well clear
  // of it.
  expectClear(picture.at(pixelOf({0, 1, 0})));     // above the line
  expectClear(picture.at(pixelOf({3.5f, 0, 0})));  // past its end
  expectClear(picture.at(5, 5));
  EXPECT_EQ(renderer->lastStats().drawCalls, 1);
}

TEST_F(RenderTest, PictureRowsRunTopDownAndTargetsMayHaveAnySize) {
  // Odd sizes catch code that counts on the usual dimensions. The target is swapped before
  // render() and pixelOf(), as both take their size from it.
  target = std::make_unique<OffscreenTarget>(97, 61);
  addStroke({{-1, 3, 0}, {1, 3, 0}}, {0.7f, 0.7f, 0.7f, 1.0f});
  Picture picture = render();
  glm::vec3 up = pixelOf({0, 3, 0});
  EXPECT_LT(up.y, 61 / 2);
  EXPECT_GT(picture.at(up).r, 150);
  // Without this check a picture flipped upside down on both sides of the comparison could go
  // unnoticed.
  expectClear(picture.at(int(up.x), 61 - int(up.y)));  // the mirror row stays empty
}

TEST_F(RenderTest, WidthIsInWorldUnits) {
  addStroke({{-3, 0, 0}, {3, 0, 0}}, {0.7f, 0.7f, 0.7f, 1.0f}, 1.0f);
  Picture picture = render();
  // A width of 1 means 0.5 to each side of the centre: 0.4 is inside the line and 0.6 outside.
  EXPECT_GT(picture.at(pixelOf({0, 0.4f, 0})).r, 150);
  expectClear(picture.at(pixelOf({0, 0.6f, 0})));
}

// Local points follow the object's transform; world points ignore it.
struct SpaceCase {
  const char* name;
  bool worldSpace;
  glm::vec3 objectPosition;
  float objectTurnDegrees;  // about +Z
  glm::vec3 expectLit;
  // Where the stroke would show if its points were read in the wrong space or the turn were
  // ignored.
  glm::vec3 expectDark;
};

class StrokeSpace : public RenderTest, public ::testing::WithParamInterface<SpaceCase> {};

// The probes sit at the stroke's midpoint, (0.75, 0, 0). With local points and the object at (2,
// 1, 0) it moves to (2.75, 1, 0); with a turn of 90 degrees, x becomes y and it lands at (2, 1.75,
// 0).
TEST_P(StrokeSpace, PointsLandWhereTheirSpaceSays) {
  const SpaceCase& c = GetParam();
  SceneObject* holder = runtime.createObject("Holder");
  holder->setPosition(c.objectPosition);
  holder->setLocalEulerDegrees({0, 0, c.objectTurnDegrees});
  LineStroke* stroke = addStroke({{0, 0, 0}, {1.5f, 0, 0}}, {0.7f, 0.7f, 0.7f, 1}, 0.2f, holder);
  stroke->setPointsInWorld(c.worldSpace);
  Picture picture = render();
  EXPECT_GT(picture.at(pixelOf(c.expectLit)).r, 150) << c.name;
  expectClear(picture.at(pixelOf(c.expectDark)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrokeSpace,
    ::testing::Values(SpaceCase{"world", true, {2, 1, 0}, 0, {0.75f, 0, 0}, {2.75f, 1, 0}},
                      SpaceCase{"local", false, {2, 1, 0}, 0, {2.75f, 1, 0}, {0.75f, 0, 0}},
                      SpaceCase{
                          "local turned", false, {2, 1, 0}, 90, {2, 1.75f, 0}, {2.75f, 1, 0}}),
    [](const auto& info) {
      // gtest does not accept spaces in parameter names, so "local turned" becomes "local_turned".
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST_F(RenderTest, LoopJoinsTheLastPointToTheFirst) {
  LineStroke* square =
      addStroke({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}}, {0.7f, 0.7f, 0.7f, 1});
  // Middle of the edge from the last point (-2, 2) back to the first (-2, -2), which exists only
  // when the stroke is looped.
  const glm::vec3 closingEdge{-2, 0, 0};
  const glm::vec3 firstEdge{0, -2, 0};

  Picture open = render();
  EXPECT_GT(open.at(pixelOf(firstEdge)).r, 150);
  expectClear(open.at(pixelOf(closingEdge)));

  // Changed after a frame was already drawn, so the renderer must pick up the new shape and not
  // keep the old one.
  square->setLoop(true);
  Picture closed = render();
  EXPECT_GT(closed.at(pixelOf(closingEdge)).r, 150);
  EXPECT_GT(closed.at(pixelOf({-2, -2, 0})).r, 150);  // the joined corner is filled
}

TEST_F(RenderTest, GradientAndWidthRunAlongTheLine) {
  LineStroke* stroke = addStroke({{-3, 0, 0}, {3, 0, 0}}, {1, 1, 1, 1});
  stroke->setColorGradient(Gradient::between({0.7f, 0, 0, 1}, {0, 0, 0.7f, 1}));
  stroke->setWidth(0.05f, 1.0f);
  Picture picture = render();
  // Sampled 0.1 inside the ends, where the gradient has moved by just 1/60 of its length and the
  // colours are still almost pure.
  Rgba start = picture.at(pixelOf({-2.9f, 0, 0}));
  Rgba end = picture.at(pixelOf({2.9f, 0, 0}));
  EXPECT_GT(start.r, 150);
  EXPECT_LT(start.b, 20);
  EXPECT_GT(end.b, 150);
  EXPECT_LT(end.r, 20);
  expectClear(picture.at(pixelOf({-2.9f, 0.3f, 0})));      // thin at the start
  // Near this end the line is almost 1 wide, so 0.3 off centre is still inside; at the other end
  // the half width is only about 0.03.
  EXPECT_GT(picture.at(pixelOf({2.9f, 0.3f, 0})).b, 100);  // wide at the end
}

// What a camera leaves out.
struct HiddenCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*hide)(LineStroke&, Camera&);
};

class HiddenStroke : public RenderTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenStroke, IsNotDrawn) {
  LineStroke* stroke = addStroke({{-3, 0, 0}, {3, 0, 0}}, {0.7f, 0.7f, 0.7f, 1});
  // Proves the stroke is visible first; otherwise a scene that never drew it would pass every
  // case.
  ASSERT_GT(render().at(pixelOf({0, 0, 0})).r, 150);
  GetParam().hide(*stroke, *camera);
  Rgba middle = render().at(pixelOf({0, 0, 0}));
  // The limit lets through both possible backgrounds: the clear colour's red of 26, and the black
  // left when the camera itself is disabled.
  EXPECT_LT(middle.r, 30) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenStroke,
    ::testing::Values(
        HiddenCase{"inactive_object", [](LineStroke& s, Camera&) { s.object().setActive(false); }},
        HiddenCase{"inactive_parent",
                   [](LineStroke& s, Camera&) {
                     SceneObject* parent = s.object().runtime().createObject("Parent");
                     s.object().setParent(parent);
                     // The stroke's own object stays active, so this case tests that inactivity is
                     // inherited from the parent.
                     parent->setActive(false);
                   }},
        HiddenCase{"disabled_stroke", [](LineStroke& s, Camera&) { s.setEnabled(false); }},
        HiddenCase{"layer_not_in_mask",
                   [](LineStroke& s, Camera& c) {
                     s.setLayer(5);
                     // Removes bit 5 alone, so the camera still sees the other layers.
                     c.setLayerMask(Camera::kEverything & ~(1u << 5));
                   }},
        HiddenCase{"too_few_points", [](LineStroke& s, Camera&) { s.setPointCount(1); }},
        HiddenCase{"behind_the_camera",
                   [](LineStroke& s, Camera&) {
                     // World points ignore the object's transform, so they are made local before
                     // the object moves behind the camera at z = -10.
                     s.setPointsInWorld(false);
                     s.object().setPosition({0, 0, -20});
                   }},
        HiddenCase{"camera_disabled", [](LineStroke&, Camera& c) { c.setEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, NoCameraGivesBlack) {
  camera->setEnabled(false);
  // The target is black rather than the camera's clear colour, since no enabled camera is there to
  // clear it.
  Rgba corner = render().at(5, 5);
  EXPECT_EQ(corner.brightest(), 0);
}

TEST_F(RenderTest, CamerasDrawInDepthOrderAndLayersSplitThem) {
  // A second camera draws layer 1 over the first; the first draws only layer 0.
  addStroke({{-3, 0, 0}, {3, 0, 0}}, {0.7f, 0, 0, 1});
  LineStroke* overlay = addStroke({{0, -3, 0}, {0, 3, 0}}, {0, 0.7f, 0, 1});
  overlay->setLayer(1);
  camera->setLayerMask(1u << 0);
  SceneObject* second = runtime.createObject("Overlay camera");
  // pixelOf projects through the fixture's camera, so the second one stands at the same spot.
  second->setPosition({0, 0, -10});
  auto* top = second->add<Camera>();
  // Keeps the colours the first camera drew; a full clear here would wipe out the red line.
  top->setClearMode(Camera::ClearMode::DepthOnly);
  top->setLayerMask(1u << 1);
  // The higher depth draws later.
  top->setDepth(1);
  camera->setDepth(0);

  Picture picture = render();
  EXPECT_GT(picture.at(pixelOf({2, 0, 0})).r, 150);
  EXPECT_GT(picture.at(pixelOf({0, 2, 0})).g, 150);
  EXPECT_GT(picture.at(pixelOf({0, 0, 0})).g, 150);  // the later camera is on top
  EXPECT_EQ(renderer->lastStats().cameras, 2);

  // Swapped depths: the first camera clears over the overlay.
  top->setDepth(-1);
  Picture swapped = render();
  // The overlay now draws first and the other camera's clear covers it. Below 60 allows for the
  // clear colour's green of 51.
  EXPECT_LT(swapped.at(pixelOf({0, 2, 0})).g, 60);
}

// addStroke gives each stroke its own material, so strokes must be batched across materials to end
// up in one call.
TEST_F(RenderTest, ManyStrokesShareOneDrawCall) {
  for (int i = 0; i < 6; ++i) {
    float y = -2.5f + float(i);
    addStroke({{-3, y, 0}, {3, y, 0}}, {0.7f, 0.7f, 0.7f, 1});
  }
  Picture picture = render();
  EXPECT_EQ(renderer->lastStats().strokes, 6);
  EXPECT_EQ(renderer->lastStats().drawCalls, 1);
  for (int i = 0; i < 6; ++i) EXPECT_GT(picture.at(pixelOf({0, -2.5f + float(i), 0})).r, 150);
}

TEST_F(RenderTest, RendersOnTheRuntimesRenderPhase) {
  addStroke({{-3, 0, 0}, {3, 0, 0}}, {0.7f, 0.7f, 0.7f, 1});
  renderer->attach(runtime, *target);
  // Nothing calls renderCameras here: the step has to trigger the drawing through the attachment.
  runtime.step();
  std::vector<std::uint8_t> pixels;
  // Reads the target directly, because render() would draw again and hide a step that drew
  // nothing.
  renderer->readPixels(*target, pixels);
  Picture picture(pixels, target->width(), target->height());
  EXPECT_GT(picture.at(pixelOf({0, 0, 0})).r, 150);
  // TearDown destroys the renderer and target before runtime goes, so the link between them is cut
  // first.
  renderer->detach();
}

TEST(WindowContext, OpensWhenADisplayExists) {
  // Without an X11 or Wayland display, as on many build machines, a window cannot open, so the
  // test is skipped, not failed.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
  auto context = GraphicsContext::createWindow("Orbitone render test", 320, 240);
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(context->hasWindow());
  Runtime runtime;
  SceneObject* eye = runtime.createObject("Camera");
  eye->setPosition({0, 0, -10});
  eye->add<Camera>()->setClearColor({0.1f, 0.2f, 0.3f, 1});
  auto* stroke = runtime.createObject("Line")->add<LineStroke>();
  // Sets no width, colour or material, so the line shows up through the stroke's defaults.
  stroke->setPoints(std::vector<glm::vec3>{{-3, 0, 0}, {3, 0, 0}});
  {
    // The inner scope ends the renderer and window target before the runtime, and the context,
    // declared first, goes last.
    Renderer renderer(*context);
    WindowTarget window(*context);
    renderer.renderCameras(runtime, window);
    std::vector<std::uint8_t> pixels;
    // Read before present(), since a buffer swap can leave the back buffer's contents undefined.
    renderer.readPixels(window, pixels);
    // Uses the window's reported size, which a window system may make different from the 320 by
    // 240 asked for.
    Picture picture(pixels, window.width(), window.height());
    EXPECT_NEAR(picture.at(5, 5).b, 77, 1);
    EXPECT_GT(picture.at(window.width() / 2, window.height() / 2).r, 150);
    context->present();
  }
}

}  // namespace
}  // namespace orbitone::test
