// The visual sets as the screen assembles them: the set-choice buttons show one set with its
// preset panel, the preset buttons reach each set's presets, and the switcher's own panel
// hides and comes back through its button.
#include "screen/ScreenVisualSets.h"

#include <gtest/gtest.h>

#include "platform/control/ControlRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "screen/Screen.h"
#include "support/TempDir.h"
#include "visuals/KochBoxPreset.h"
#include "visuals/KochTrail.h"
#include "visuals/SpectrumManager.h"
#include "visuals/SpectrumRays.h"
#include "visuals/TangentCircles.h"

namespace orbitone {
namespace {

// Builds the whole screen for each test, clicks its buttons by scene path and checks which visual
// set, panel and preset end up on. Results are read from the scene tree or from the set parts that
// buildScreen returned, both driven by the one runtime the fixture steps. The last test also goes
// through a store file: a second screen, with its own runtime and registry, has to come up with
// the set the first one saved.
class VisualSetsTest : public ::testing::Test {
 protected:
  VisualSetsTest() : parts(buildScreen(runtime, registry)), sets(parts.visualSets) {
    runtime.stepFrames(2);  // start-up, then the set-up of what the switcher turned on
  }
  // False covers a wrong path, an object without a Button and a click that was not accepted, so
  // asserting on the result stops the test before it checks a screen that never changed.
  bool press(const std::string& path) {
    SceneObject* o = runtime.find(path);
    Button* b = o ? o->component<Button>() : nullptr;
    return b && b->click();
  }
  // Asks for the state in the tree, so a panel that is on itself but sits under a hidden parent
  // counts as off. A path that finds nothing also gives false.
  bool on(const std::string& path) {
    SceneObject* o = runtime.find(path);
    return o && o->activeInTree();
  }

  // Declaration order matters: buildScreen takes the runtime and the registry, so both must exist
  // before parts, and sets refers into parts.
  Runtime runtime;
  ControlRegistry registry;
  ScreenParts parts;
  VisualSetParts& sets;
};

TEST_F(VisualSetsTest, SetButtonsShowOneSetWithItsPresetPanel) {
  EXPECT_EQ(shownVisualSet(sets), VisualSet::KochLines);  // the switcher's start
  EXPECT_TRUE(on("/Canvas/Spectrum/TrailPreset"));

  struct Row {
    const char* button;
    VisualSet set;
    const char* panel;
  };
  const Row rows[] = {{"KochBox", VisualSet::KochBox, "BoxPreset"},
                      {"Circles", VisualSet::Circles, "CirclePreset"},
                      {"Rays", VisualSet::Rays, "RayPreset"},
                      {"KochLines", VisualSet::KochLines, "TrailPreset"},
                      {"Nothing", VisualSet::Nothing, nullptr}};
  // AtomicPreset belongs to no row, so it is expected to stay hidden whatever is chosen.
  const char* panels[] = {"BoxPreset", "CirclePreset", "RayPreset", "TrailPreset", "AtomicPreset"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button);
    ASSERT_TRUE(press(std::string("/Canvas/Spectrum/SetChoice/") + row.button));
    runtime.step();
    EXPECT_EQ(shownVisualSet(sets), row.set);
    int setsOn = 0;
    // Adding up the four flags catches two sets left on together, independently of what
    // shownVisualSet reports.
    for (SceneObject* s : {sets.kochBox, sets.kochLines, sets.circles, sets.rays})
      setsOn += s->ownActive();
    EXPECT_EQ(setsOn, row.set == VisualSet::Nothing ? 0 : 1);
    // For the Nothing row the panel is null; the test for null comes first, so no string is built
    // from it and all five panels are expected off.
    for (const char* panel : panels)
      EXPECT_EQ(on(std::string("/Canvas/Spectrum/") + panel),
                row.panel && std::string(row.panel) == panel)
          << panel;
  }
  // Relies on Nothing being the last row pressed.
  EXPECT_EQ(registry.get("SpectrumManager", "shown"), "none");
}

TEST_F(VisualSetsTest, PresetButtonsReachEachSetsPresets) {
  ASSERT_TRUE(press("/Canvas/Spectrum/SetChoice/KochLines"));
  ASSERT_TRUE(press("/Canvas/Spectrum/TrailPreset/Preset5"));
  runtime.step();
  EXPECT_TRUE(on("/Visuals/KochLines/Rig/TrailAround"));
  EXPECT_FALSE(on("/Visuals/KochLines/Rig/TrailBendedJump"));

  ASSERT_TRUE(press("/Canvas/Spectrum/SetChoice/Circles"));
  ASSERT_TRUE(press("/Canvas/Spectrum/CirclePreset/Preset2"));
  runtime.step();
  // Guards the indexing below. Buttons count from 1 and the vector from 0, so Preset2 must make
  // element 1 live.
  ASSERT_EQ(sets.tangentCircles.size(), 4u);
  EXPECT_TRUE(sets.tangentCircles[1]->isLive());
  EXPECT_FALSE(sets.tangentCircles[0]->isLive());
  EXPECT_EQ(sets.tangentCircles[1]->tangentObjects().size(), 64u);  // set up once shown

  ASSERT_TRUE(press("/Canvas/Spectrum/SetChoice/KochBox"));
  ASSERT_TRUE(press("/Canvas/Spectrum/BoxPreset/Preset3"));
  EXPECT_EQ(sets.boxPresets->preset(), 3);
  ASSERT_TRUE(press("/Canvas/Spectrum/SetChoice/Rays"));
  ASSERT_TRUE(press("/Canvas/Spectrum/RayPreset/Preset3"));
  EXPECT_EQ(sets.rayBurst->layout(), SpectrumRays::Layout::Spiral);

  // The same through the names the render command uses.
  EXPECT_TRUE(applyVisualPreset(sets, VisualSet::KochBox, 1));
  // Rays was the last set chosen by button, yet the preset still reaches the box set. The call
  // answers false for a number the set lacks, such as 4 here, and for Nothing, which has no
  // presets.
  EXPECT_EQ(sets.boxPresets->preset(), 1);
  EXPECT_FALSE(applyVisualPreset(sets, VisualSet::KochBox, 4));
  EXPECT_FALSE(applyVisualPreset(sets, VisualSet::Nothing, 1));
  EXPECT_EQ(visualSetFromName("circles"), VisualSet::Circles);
  EXPECT_EQ(visualSetFromName("lines"), VisualSet::KochLines);
  EXPECT_FALSE(visualSetFromName("Lines").has_value());
}

TEST_F(VisualSetsTest, NothingStopsEverySetUntilOneIsChosenAndThePanelComesBack) {
  KochTrail* trail = sets.kochTrails[0];
  ASSERT_TRUE(press("/Canvas/Spectrum/TrailPreset/Preset4"));  // its trails on
  runtime.stepFrames(5);
  ASSERT_TRUE(press("/Canvas/Spectrum/SetChoice/Nothing"));
  runtime.step();
  // Taken after the step that follows Nothing, so movement from the five live frames before it is
  // already included.
  const glm::vec3 before = trail->_trail[0].GO->localPosition();
  // Set by hand because no song plays here; the trail must hold still even with a loud input.
  parts.audioPeer->_Amplitude = 1.0f;
  runtime.stepFrames(10);
  EXPECT_EQ(trail->_trail[0].GO->localPosition(), before);
  EXPECT_FALSE(trail->isLive());

  ASSERT_TRUE(press("/Canvas/Spectrum/Hide"));
  EXPECT_FALSE(on("/Canvas/Spectrum"));
  EXPECT_TRUE(on("/Canvas/SpectrumButton"));
  ASSERT_TRUE(press("/Canvas/SpectrumButton"));
  EXPECT_TRUE(on("/Canvas/Spectrum"));
  EXPECT_FALSE(on("/Canvas/SpectrumButton"));
  // Close hides the set choice alone. The Spectrum panel around it stays, which is why ShowSets
  // can still be pressed.
  ASSERT_TRUE(press("/Canvas/Spectrum/SetChoice/Close"));
  EXPECT_FALSE(on("/Canvas/Spectrum/SetChoice"));
  ASSERT_TRUE(press("/Canvas/Spectrum/ShowSets"));
  EXPECT_TRUE(on("/Canvas/Spectrum/SetChoice"));
}

TEST_F(VisualSetsTest, TheShownSetIsRememberedAndShownAgainAtTheNextStart) {
  test::TempDir dir{"visual-set-store"};
  KeyValueStore store(dir.file("store.json"));
  restoreVisualSet(sets, store);  // nothing stored: the switcher's start stays
  EXPECT_EQ(shownVisualSet(sets), VisualSet::KochLines);

  ASSERT_TRUE(press("/Canvas/Spectrum/SetChoice/Rays"));
  rememberVisualSet(sets, store);

  // The next start reads the file again.
  Runtime next;
  ControlRegistry nextRegistry;
  ScreenParts nextParts = buildScreen(next, nextRegistry);
  next.stepFrames(2);
  // Opens the same file while the first store is still alive, so the choice must already have been
  // written by then and not only when that store is destroyed.
  restoreVisualSet(nextParts.visualSets, KeyValueStore(dir.file("store.json")));
  EXPECT_EQ(shownVisualSet(nextParts.visualSets), VisualSet::Rays);
  EXPECT_TRUE(nextParts.visualSets.rays->activeInTree());

  // A value no set has leaves the start alone.
  store.set(kVisualSetStoreKey, 42);
  // Rays is still shown from the press above, so an unknown value keeps the current set rather
  // than going back to KochLines.
  restoreVisualSet(sets, store);
  EXPECT_EQ(shownVisualSet(sets), VisualSet::Rays);
}

}  // namespace
}  // namespace orbitone
