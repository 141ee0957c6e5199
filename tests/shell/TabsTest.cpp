// Tab navigation on the shipped screen: by name, through the strip and the rail, with the
// markers, cameras, listener mode and 3D state following.
#include <gtest/gtest.h>

#include "ShellScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/DragHandle.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TabStrip.h"
#include "shell/Demo.h"
#include "shell/TabControlNew.h"
#include "shell/TabsIndicator.h"
#include "spatial/EnableOrD.h"
#include "spatial/ManualHandler.h"
#include "spatial/Sorround.h"

namespace orbitone {
namespace {

// Switches tabs along the routes the shell offers, by name, through the strip, through the rail
// and by starting a recording, and checks that the dependent parts agree afterwards. A switch
// through the strip or the rail also reaches the by-name switcher, but a switch by name does not
// move the strip, so the two can differ. The fixture's helpers read back the one panel, marker and
// listener mode in force.
class TabsTest : public ::testing::Test {
 protected:
  TabControlNew& tabs() { return *screen.shell().tabs; }
  // Manual mode is read from the drag handle: it controls a source only while the listener is
  // placed by hand.
  bool manualMode() { return screen.parts.manual->drag->controlledSource() != nullptr; }
  // Returns the index of the visible marker, or -1 if none is. A second visible marker is reported
  // as a failure, so the result can be trusted to be the only one when the test passes.
  int shownMarker() {
    int shown = -1;
    for (int i = 0; i < 4; ++i)
      if (tabs().indicators[i]->ownActive()) {
        EXPECT_EQ(shown, -1) << "two markers shown";
        shown = i;
      }
    return shown;
  }
  // Works like shownMarker for the four panels, with nullptr when all are hidden.
  SceneObject* shownPanel() {
    SceneObject* shown = nullptr;
    for (SceneObject* p : {tabs().playList, tabs().spectrum, tabs().manualHandler, tabs().settings})
      if (p->ownActive()) {
        EXPECT_EQ(shown, nullptr) << "two panels shown";
        shown = p;
      }
    return shown;
  }

  test::ShellScreen screen;
};

TEST_F(TabsTest, EachNameShowsItsPanelMarkerCameraAndListenerMode) {
  struct Case {
    const char* name;
    // A pointer to member, so the table can name a panel without a screen; `tabs().*c.panel` looks
    // it up on the live object.
    SceneObject* TabControlNew::*panel;
    int marker;
    bool mainCamera;
    bool visualSettings;
    bool manual;
  };
  // The cases run in order on one screen. The last depends on the one before it: "Spectrum"
  // matches no tab name, so the marker stays at 1, where "manualHandler" put it, while the
  // playlist panel shows.
  const Case cases[] = {
      {"spectrum", &TabControlNew::spectrum, 0, false, true, false},
      {"manualHandler", &TabControlNew::manualHandler, 1, true, false, true},
      {"setting", &TabControlNew::settings, 3, true, false, false},
      {"playList", &TabControlNew::playList, 2, true, false, false},
      {"manualHandler", &TabControlNew::manualHandler, 1, true, false, true},
      // Not one of the four (case counts): the playlist shows, the markers stay.
      {"Spectrum", &TabControlNew::playList, 1, true, false, false},
  };
  for (const Case& c : cases) {
    tabs().ChangeTab(c.name);
    EXPECT_EQ(shownPanel(), tabs().*c.panel) << c.name;
    EXPECT_EQ(shownMarker(), c.marker) << c.name;
    EXPECT_EQ(tabs().indicatorText[c.marker]->ownActive(), true) << c.name;
    EXPECT_EQ(screen.parts.mainCamera->enabled(), c.mainCamera) << c.name;
    // Called directly too, some camera always shows the tab.
    EXPECT_EQ(screen.parts.kochBoxCamera->enabled(), !c.mainCamera) << c.name;
    EXPECT_EQ(tabs().spectrumSetting->ownActive(), c.visualSettings) << c.name;
    EXPECT_EQ(tabs().visibilityChanger->ownActive(), c.visualSettings) << c.name;
    EXPECT_EQ(manualMode(), c.manual) << c.name;
    // The orbit would move the source while the user drags it, so it is off exactly in manual
    // mode.
    EXPECT_EQ(screen.parts.orbit->enabled(), !c.manual) << c.name;
  }
}

TEST_F(TabsTest, TheShownTabByNameChangesNothingAndLogsNothing) {
  tabs().ChangeTab("spectrum");
  // Turned on by hand as a probe. A real switch to the spectrum turns this camera off, so finding
  // it still on shows that the second call returned early.
  screen.parts.mainCamera->setEnabled(true);
  const std::size_t since = DevLog::instance().size();
  tabs().ChangeTab("spectrum");
  EXPECT_TRUE(screen.parts.mainCamera->enabled());
  EXPECT_EQ(test::ShellScreen::countLines(since, "spectrum was clicked"), 0);
}

TEST_F(TabsTest, TheManualTabAlwaysOpensWithANarrowSource) {
  // The slider and the source are both set wide, since the tab has to bring each of them back to
  // 1.
  screen.parts.widgets.spread->setValue(200.0f);
  screen.parts.songSource->setSpread(200.0f);
  tabs().ChangeTab("manualHandler");
  EXPECT_EQ(screen.parts.songSource->spread(), 1.0f);
  EXPECT_EQ(screen.parts.widgets.spread->value(), 1.0f);
}

TEST_F(TabsTest, StartingARecordingOnTheSettingsTabSwitchesToTheVisuals) {
  // Goes through the shell, so the strip starts on Settings too and its move to the visuals can be
  // checked below.
  screen.shell().selectTab(ShellTab::Settings);
  ASSERT_EQ(shownPanel(), tabs().settings);
  screen.script().StartVideoRecord();
  EXPECT_EQ(shownPanel(), tabs().spectrum);
  EXPECT_FALSE(screen.parts.mainCamera->enabled());
  EXPECT_TRUE(screen.parts.kochBoxCamera->enabled());  // the visuals stay on screen
  EXPECT_TRUE(tabs().spectrumSetting->ownActive());
  EXPECT_TRUE(tabs().visibilityChanger->ownActive());
  EXPECT_FALSE(manualMode());
  EXPECT_EQ(screen.shell().strip->current(), static_cast<int>(ShellTab::Spectrum));
  // Ends the recording started above, so none is still running when the screen is destroyed.
  screen.script().CancelRecord();
}

TEST_F(TabsTest, ThroughTheStripTheManualTabTurns3dBackOnSlowlyAndLocksThe3dButton) {
  EnableOrD& toggle = *screen.parts.toggle3d;
  Button* button3d = tabs().buttonThreeD;
  ASSERT_NE(button3d, nullptr);
  // The call is a toggle: 3D is on at the start, so this turns it off.
  toggle.Enable3d();  // off: spread 360, no orbit
  ASSERT_FALSE(toggle.is3dOn());
  ASSERT_EQ(screen.parts.songSource->spread(), 360.0f);

  screen.shell().strip->activate(static_cast<int>(ShellTab::Manual), SlideDirection::None);
  EXPECT_TRUE(toggle.is3dOn());
  EXPECT_EQ(screen.parts.songSource->spread(), 1.0f);
  EXPECT_EQ(screen.parts.widgets.spread->value(), 1.0f);
  EXPECT_FLOAT_EQ(screen.parts.orbit->speed, TabsIndicator::kManualOrbitSpeed);
  // Locked while the manual tab is open and released again on leaving it, as checked below.
  EXPECT_FALSE(button3d->interactable());
  EXPECT_TRUE(manualMode());
  EXPECT_EQ(shownPanel(), tabs().manualHandler);  // the by-name switcher followed
  EXPECT_EQ(shownMarker(), TabControlNew::kManualIndex);

  // With 3D on, the manual tab leaves the 3D state as it is.
  screen.shell().strip->activate(static_cast<int>(ShellTab::PlayList), SlideDirection::Left);
  EXPECT_TRUE(button3d->interactable());
  // A speed set by hand shows whether the tab touches the orbit. With 3D already on it must stay
  // at 2 instead of being reset to the manual speed.
  screen.parts.orbit->speed = 2.0f;
  screen.shell().strip->activate(static_cast<int>(ShellTab::Manual), SlideDirection::None);
  EXPECT_FLOAT_EQ(screen.parts.orbit->speed, 2.0f);
  EXPECT_TRUE(toggle.is3dOn());
}

TEST_F(TabsTest, TheIndicatorMarksTheChosenTabAndTintsItsButton) {
  TabsIndicator& indicator = *screen.shell().indicator;
  indicator.OnStateChange(3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(indicator.Indicators[i]->sprite(),
              i == 3 ? indicator.ActiveSprite : indicator.InactiveSprite);
    // Only the alpha marks the choice: 0.5 for the chosen button and 0.1 for the others, all in
    // white.
    EXPECT_EQ(indicator.button_Indicators[i]->color(),
              glm::vec4(1.0f, 1.0f, 1.0f, i == 3 ? 0.5f : 0.1f));
  }
}

TEST_F(TabsTest, EachDemoCallSubscribesTheTabLineOnceMore) {
  Demo& demo = *screen.shell().demo;
  demo.ToSpectrumChange();
  for (int i = 0; i < 3; ++i) demo.ToPlayList();
  EXPECT_EQ(demo.index, 0);
  const std::size_t since = DevLog::instance().size();
  screen.shell().strip->activate(2, SlideDirection::None);
  // ToSpectrumChange subscribed once and the three ToPlayList calls once each, so a single tab
  // change logs the line four times.
  EXPECT_EQ(test::ShellScreen::countLines(since, "Tab 2 shows"), 4);
  demo.ToSettings();
  EXPECT_EQ(test::ShellScreen::countLines(since, "you clicked the setting"), 1);
  // ToSettings adds the fifth subscription before it changes the tab, so its own change is already
  // logged five times. The old subscriptions are never dropped.
  EXPECT_EQ(test::ShellScreen::countLines(since, "Tab 3 shows"), 5);
}

TEST_F(TabsTest, TheRailSwitchesTabsAndTheCurrentTabsButtonSlidesItsPanelAway) {
  ShellParts& shell = screen.shell();
  // The ShellTab values double as indexes into the button and animator arrays, so their order must
  // match.
  auto rail = [&](ShellTab t) { return shell.railButtons[static_cast<int>(t)]; };
  auto panel = [&](ShellTab t) { return shell.panelAnimators[static_cast<int>(t)]; };
  ASSERT_EQ(shell.currentTab(), ShellTab::PlayList);
  ASSERT_TRUE(panel(ShellTab::PlayList)->showing());

  ASSERT_TRUE(rail(ShellTab::PlayList)->click());
  // showing() flips at once, while reveal() needs the stepped frames to reach 0. The tab itself
  // stays current although its panel is away.
  EXPECT_FALSE(panel(ShellTab::PlayList)->showing());
  EXPECT_EQ(shell.currentTab(), ShellTab::PlayList);
  screen.runtime.stepFrames(20);
  EXPECT_EQ(panel(ShellTab::PlayList)->reveal(), 0.0f);
  ASSERT_TRUE(rail(ShellTab::PlayList)->click());
  EXPECT_TRUE(panel(ShellTab::PlayList)->showing());

  ASSERT_TRUE(rail(ShellTab::Settings)->click());
  EXPECT_EQ(shell.currentTab(), ShellTab::Settings);
  EXPECT_TRUE(panel(ShellTab::Settings)->showing());
  EXPECT_FALSE(panel(ShellTab::PlayList)->showing());
  screen.runtime.stepFrames(20);
  EXPECT_EQ(panel(ShellTab::Settings)->reveal(), 1.0f);

  // A switch by name leaves the strip behind; the rail still gets there.
  tabs().ChangeTab("spectrum");
  // The strip still stands on Settings here, so the click must not be taken for a press on the
  // current tab, which would slide the panel away. The main camera, which the spectrum turned off,
  // being on again shows that the switch really ran.
  ASSERT_TRUE(rail(ShellTab::Settings)->click());
  EXPECT_EQ(shell.currentTab(), ShellTab::Settings);
  EXPECT_TRUE(screen.parts.mainCamera->enabled());
}

}  // namespace
}  // namespace orbitone
