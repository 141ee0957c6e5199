// Configured values reach their components and survive the components' own set-up.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "screen/Screen.h"
#include "spatial/EnableOrD.h"
#include "spatial/Sorround.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

TEST(ScreenConfigTest, EveryConfiguredValueIsWhatItsComponentRunsWith) {
  test::DataDirScope data;
  ScreenConfig config = defaultScreenConfig();
  config.orbit.speed = 1.5f;
  config.orbit.axis = {1.0f, 0.0f, 0.0f};
  config.orbit.upperLimit = 3.0f;
  config.spreadWith3d = 4.0f;
  config.spreadWithout3d = 300.0f;
  config.mainCamera = {.position = {1.0f, 2.0f, -30.0f}, .fieldOfView = 50.0f, .clear = {}};
  config.kochBoxCamera = {.position = {0.0f, 20.0f, -5.0f}, .fieldOfView = 70.0f, .clear = {}};
  Runtime runtime;
  ControlRegistry registry;
  ScreenParts parts = buildScreen(runtime, registry, config);
  runtime.step();  // set-up of every component

  EXPECT_FLOAT_EQ(parts.orbit->speed, 1.5f);
  EXPECT_EQ(parts.orbit->axis, glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(parts.orbit->upperLimit, 3.0f);
  ASSERT_NE(parts.orbit->SpeedText, nullptr);
  EXPECT_EQ(parts.orbit->SpeedText->text(), "1.5") << "the pace label starts at the pace";
  EXPECT_FLOAT_EQ(parts.songSource->spread(), 4.0f);
  EXPECT_FLOAT_EQ(parts.widgets.spread->value(), 4.0f);

  // Each camera has its own look, not the other's.
  EXPECT_EQ(parts.mainCamera->object().position(), config.mainCamera.position);
  EXPECT_FLOAT_EQ(parts.mainCamera->fieldOfView(), 50.0f);
  EXPECT_EQ(parts.kochBoxCamera->object().position(), config.kochBoxCamera.position);
  EXPECT_FLOAT_EQ(parts.kochBoxCamera->fieldOfView(), 70.0f);

  // The 3D toggle spreads and narrows to the configured values and restores the configured pace.
  parts.toggle3d->Enable3d();
  EXPECT_FALSE(parts.toggle3d->is3dOn());
  EXPECT_FLOAT_EQ(parts.songSource->spread(), 300.0f);
  EXPECT_FLOAT_EQ(parts.orbit->speed, 0.0f);
  parts.toggle3d->Enable3d();
  EXPECT_FLOAT_EQ(parts.songSource->spread(), 4.0f);
  EXPECT_FLOAT_EQ(parts.orbit->speed, 1.5f);
}

}  // namespace
}  // namespace orbitone
