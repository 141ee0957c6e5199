/*
 * Checks the rectangles layoutWindow computes from the display size, scale, chrome flag and panel
 * reveal. A table covers wide windows, and separate tests cover the stacked layout of a tall
 * window and the bare window without chrome. The checks also tie the rectangles together: the
 * panel ends where the bar starts, and the picture's centre falls on the stage's centre.
 */
#include "window/WindowLayout.h"

#include <gtest/gtest.h>

namespace orbitone {
namespace {

TEST(WindowLayoutTest, PanelsKeepTheirWidthAndTheVisualsCentreInWhatIsLeft) {
  struct Case {
    const char* what;
    glm::vec2 display;
    float scale;
    bool chrome;
    float reveal;
    float panelLeft, panelWidth, stageLeft, barTop;
    bool overlays;
  };
  // At scale 1 the panel is 360 wide and rests at x = 56 when out. Halfway, its left edge is 56 -
  // 180 = -124 and the stage starts at 56 + 180 = 236. The overlay flag stays set in narrow
  // windows even with the panel away, and the stage still starts beside the panel.
  const Case cases[] = {
      {"default size, panel out", {1280, 720}, 1, true, 1, 56, 360, 416, 648, false},
      {"default size, panel away", {1280, 720}, 1, true, 0, -304, 360, 56, 648, false},
      {"halfway out", {1280, 720}, 1, true, 0.5f, -124, 360, 236, 648, false},
      {"narrow window: the visuals centre beside the panel",
       {800, 600},
       1,
       true,
       1,
       56,
       360,
       416,
       528,
       true},
      {"narrow window, panel away", {800, 600}, 1, true, 0, -304, 360, 56, 528, true},
      {"large window", {1920, 1080}, 1, true, 1, 56, 360, 416, 1008, false},
      {"twice the scale", {2560, 1440}, 2, true, 1, 112, 720, 832, 1296, false},
      {"smallest window", {640, 400}, 1, true, 1, 56, 360, 416, 328, true},
  };
  for (const Case& c : cases) {
    const WindowLayout l = layoutWindow(c.display, c.scale, c.chrome, c.reveal);
    EXPECT_FLOAT_EQ(l.panel.min.x, c.panelLeft) << c.what;
    EXPECT_FLOAT_EQ(l.panel.size().x, c.panelWidth) << c.what;
    EXPECT_FLOAT_EQ(l.stage.min.x, c.stageLeft) << c.what;
    EXPECT_FLOAT_EQ(l.bar.min.y, c.barTop) << c.what;
    EXPECT_FLOAT_EQ(l.panel.max.y, c.barTop) << c.what;
    EXPECT_EQ(l.panelOverlays, c.overlays) << c.what;
    EXPECT_FLOAT_EQ(l.stage.max.x, c.display.x) << c.what;
    // The renderer's shift puts the picture's centre on the stage's centre.
    const glm::vec2 centre = l.stage.centre();
    // The shift runs from -1 to 1 across the window, with y pointing up. A stage from 416 to 1280
    // has its centre at 848, so x is 2 * 848 / 1280 - 1 = 0.325.
    EXPECT_NEAR((l.centreShift.x + 1.0f) / 2.0f * c.display.x, centre.x, 1e-3f) << c.what;
    EXPECT_NEAR((1.0f - l.centreShift.y) / 2.0f * c.display.y, centre.y, 1e-3f) << c.what;
  }
}

TEST(WindowLayoutTest, ATallWindowPutsTheStageAboveThePanel) {
  const WindowLayout out = layoutWindow({720, 1280}, 1, true, 1);
  EXPECT_TRUE(out.stacked);
  EXPECT_FALSE(out.panelOverlays);
  EXPECT_FLOAT_EQ(out.panel.min.x, 56);
  EXPECT_FLOAT_EQ(out.panel.max.x, 720);
  EXPECT_FLOAT_EQ(out.panel.max.y, 1208);
  // The stage is what is left above the panel, and the visuals centre there.
  EXPECT_FLOAT_EQ(out.stage.max.y, out.panel.min.y);
  EXPECT_GT(out.stage.size().y, 400);
  // A positive y moves the picture up, towards the stage above the panel.
  EXPECT_GT(out.centreShift.y, 0.0f);
  // Tucked away, the panel leaves the stage the whole height.
  const WindowLayout away = layoutWindow({720, 1280}, 1, true, 0);
  EXPECT_FLOAT_EQ(away.stage.max.y, 1208);
  // The panel still leaves sideways, ending no further right than x = 56.
  EXPECT_LE(away.panel.max.x, 56);
  EXPECT_FALSE(layoutWindow({1280, 720}, 1, true, 1).stacked);
}

// A reveal of 1 has no effect here: the panel is empty and the stage's centre is the window's, so
// the shift is zero.
TEST(WindowLayoutTest, WithoutTheChromeTheVisualsHaveTheWholeWindow) {
  const WindowLayout l = layoutWindow({1280, 720}, 1, false, 1);
  EXPECT_EQ(l.stage.min, glm::vec2(0, 0));
  EXPECT_EQ(l.stage.max, glm::vec2(1280, 720));
  EXPECT_EQ(l.centreShift, glm::vec2(0, 0));
  EXPECT_EQ(l.panel.size(), glm::vec2(0, 0));
}

}  // namespace
}  // namespace orbitone
