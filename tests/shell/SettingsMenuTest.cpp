// The settings menu's fan-out and fold, and the small panel components, on a hand-built menu
// with the spacing and item count the behaviour is easiest to read with.
#include <gtest/gtest.h>

#include <glm/gtx/euler_angles.hpp>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/tween/TweenDriver.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelAnimator.h"
#include "shell/PanelAnimators.h"
#include "shell/SettingsMenu.h"
#include "shell/TransformGetSiblingIndex.h"

namespace orbitone {
namespace {

// Assembles a small menu and a few panels by hand, triggers them through clicks or direct calls
// and checks where they come to rest. The menu fixture uses a stepped clock and short tweens, so a
// fixed number of frames is enough to finish an animation before positions, alphas and the cover
// are read. The panel fixture wires two components to the same three buttons and to each other's
// animators, because showing one panel must hide another and change which buttons can be used. The
// remaining tests cover single components that switch objects on and off or reorder siblings.
class SettingsMenuTest : public ::testing::Test {
 protected:
  // Builds the tree and sets all the menu's fields before the first frame, so the menu finds its
  // items, main button and cover complete when it starts. It has to be called once, before tapMain
  // or the position helpers.
  void build(int items) {
    // The driver has to be in the runtime for the tweens to advance.
    TweenDriver::ensure(runtime);
    SceneObject* root = runtime.createObject("Menu");
    menu = root->add<SettingsMenu>();
    menu->spacing = {0.0f, -120.0f};
    menu->expandDuration = menu->collapseDuration = 0.2f;
    menu->expandFadeDuration = menu->collapseFadeDuration = 0.1f;
    menu->rotationDuration = 0.2f;
    // Created before the items, so it begins as the first child; the first test checks that the
    // menu moves it behind them.
    SceneObject* main = runtime.createObject("Main", root);
    main->add<AnchoredRect>()->setPosition({300.0f, 40.0f});
    main->add<Button>();
    for (int i = 0; i < items; ++i) {
      SceneObject* o = runtime.createObject("Item" + std::to_string(i), root);
      o->add<Image>();
      o->add<AnchoredRect>();
      o->add<SettingsMenuItem>();
    }
    cover = runtime.createObject("Cover");
    runtime.createObject("Dim", cover)->add<Image>();
    menu->withImage = cover;
    runtime.stepFrames(10);
  }
  // Fifteen frames of 1/30 second make 0.5 seconds, well past the longest duration of 0.2, so
  // callers see the settled state and not a tween on its way.
  void tapMain() {
    ASSERT_TRUE(menu->mainButton->click());
    runtime.stepFrames(15);
  }
  // Indexes the menu's own list unchecked, so i must be below the count given to build.
  glm::vec2 at(int i) { return menu->menuItems[i]->rectTrans->position(); }
  float alpha(int i) { return menu->menuItems[i]->img->color().a; }

  Runtime runtime{FrameClock::Mode::Stepped, 1.0 / 30};
  SettingsMenu* menu = nullptr;
  SceneObject* cover = nullptr;
};

TEST_F(SettingsMenuTest, ItemsStartHiddenUnderTheMainButtonWhichMovesOnTop) {
  build(3);
  ASSERT_EQ(menu->itemsCount, 3);
  // With three items and the button under one parent, index 3 is the last place.
  EXPECT_EQ(menu->mainButton->object().childIndex(), 3);
  EXPECT_EQ(menu->mainButtonPosition, glm::vec2(300.0f, 40.0f));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(menu->menuItems[i]->index, i);
    EXPECT_EQ(at(i), menu->mainButtonPosition);
    EXPECT_EQ(alpha(i), 0.0f);
  }
  EXPECT_FALSE(cover->ownActive());
  EXPECT_FALSE(menu->isExpanded);
}

TEST_F(SettingsMenuTest, OpeningFansTheItemsOutDimsAndTurnsClosingFoldsThemBack) {
  build(3);
  tapMain();
  EXPECT_TRUE(menu->isExpanded);
  for (int i = 0; i < 3; ++i) {
    // Item i settles i + 1 spacings from the button: 40 - 120 = -80 for the first, then -200 and
    // -320. The spacing has no x part, so x stays at 300.
    EXPECT_NEAR(at(i).y, 40.0f - 120.0f * (i + 1), 1e-3f) << i;
    EXPECT_EQ(at(i).x, 300.0f);
    EXPECT_EQ(alpha(i), 1.0f);
  }
  EXPECT_TRUE(cover->ownActive());
  EXPECT_FLOAT_EQ(cover->componentInTree<Image>()->color().a, 0.2f);
  // Turning the up vector and reading its y tests for half a turn whichever way the button spun.
  const glm::vec3 up = menu->mainButton->object().localRotation() * glm::vec3(0, 1, 0);
  EXPECT_NEAR(up.y, -1.0f, 1e-4f);  // half a turn

  tapMain();
  EXPECT_FALSE(menu->isExpanded);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(at(i), menu->mainButtonPosition);
    EXPECT_EQ(alpha(i), 0.0f);
  }
  EXPECT_FALSE(cover->ownActive());
}

TEST_F(SettingsMenuTest, DisableCoverCanvasFoldsAndFlipsWhetherOrNotTheMenuWasOpen) {
  build(3);
  tapMain();
  // Called on an open menu it acts like a closing tap, so the next tap opens again.
  menu->DisableCoverCanvas();
  runtime.stepFrames(15);
  EXPECT_FALSE(menu->isExpanded);
  EXPECT_EQ(at(2), menu->mainButtonPosition);
  tapMain();  // opens again
  EXPECT_TRUE(menu->isExpanded);
  EXPECT_NEAR(at(0).y, -80.0f, 1e-3f);

  tapMain();
  // No frames are stepped here on purpose: the flag alone is checked, and the next tap then reads
  // it as open and folds the items back.
  menu->DisableCoverCanvas();  // closed already: the flag flips to open
  EXPECT_TRUE(menu->isExpanded);
  tapMain();  // so the tap runs the closing branch
  EXPECT_FALSE(menu->isExpanded);
  EXPECT_EQ(at(0), menu->mainButtonPosition);
}

TEST_F(SettingsMenuTest, WithoutItemsTheMenuOnlyShowsTheCoverAndSpins) {
  build(0);
  EXPECT_EQ(menu->itemsCount, 0);
  // The cover appears even though there is nothing to fan out.
  tapMain();
  EXPECT_TRUE(cover->ownActive());
  tapMain();
  EXPECT_TRUE(cover->ownActive());  // no item, no collapse step that hides it
}

TEST_F(SettingsMenuTest, ItemClicksLogTheirNames) {
  build(3);
  // Marks the end of the log, so lines written during set-up are not compared.
  const std::size_t since = DevLog::instance().size();
  // Runs one past both ends. Five calls give three lines, so -1 and 3 log nothing, and the names
  // come from the index, since the objects here are called Item0 to Item2.
  for (int i = -1; i <= 3; ++i) menu->OnItemClick(i);
  std::vector<std::string> lines;
  for (const LogLine& l : DevLog::instance().linesSince(since)) lines.push_back(l.text);
  EXPECT_EQ(lines, std::vector<std::string>({"Music", "Sounds", "Vibration"}));
}

// Panels: two animated panels and the three buttons that open them.
class PanelAnimatorsTest : public ::testing::Test {
 protected:
  PanelAnimatorsTest() {
    TweenDriver::ensure(runtime);
    // The references make the loop assign the fixture's own members; a list of plain pointers
    // would hand it copies and leave the members null.
    for (Button*& b : {std::ref(list), std::ref(manual), std::ref(setting)})
      b = runtime.createObject("Button")->add<Button>();
    // Gives each panel two named states. The hidden one carries 0 as its first number, which
    // matches the reveal of 0 read at the end of the test.
    auto panel = [this](const char* name, const char* shown, const char* hidden) {
      SceneObject* o = runtime.createObject(name);
      auto* a = o->add<PanelAnimator>();
      a->addState({shown, 1.0f, 1.0f, 0.1f});
      a->addState({hidden, 0.0f, 1.0f, 0.1f});
      return o;
    };
    // Mind the naming: for the lists the state ending in " 0" is the shown one, while for the
    // settings and manual panels it is the hidden one.
    SceneObject* lists = panel("Lists", "PlayListsAnims 0", "PlayListsAnims");
    SceneObject* settings = panel("Settings", "SettingsAnim", "SettingsAnim 0");
    SceneObject* manualPanel = panel("Manual", "manualAnim", "manualAnim 0");
    playList = lists->add<PlayListAnim>(PlayListAnim::Buttons{list, manual, setting});
    playList->SettingsAnim = settings->component<PanelAnimator>();
    playList->ManualAnim = manualPanel->component<PanelAnimator>();
    // Sits on the settings panel and gets the other two animators and the same three buttons, so a
    // call on either component shows up in the state the other one works with.
    settingAnim = settings->add<SettingAnim>();
    settingAnim->listsAnim = lists->component<PanelAnimator>();
    settingAnim->ManualAnim = manualPanel->component<PanelAnimator>();
    settingAnim->showListB = list;
    settingAnim->showManualB = manual;
    settingAnim->showSetting = setting;
  }

  Runtime runtime;
  Button* list = nullptr;
  Button* manual = nullptr;
  Button* setting = nullptr;
  PlayListAnim* playList = nullptr;
  SettingAnim* settingAnim = nullptr;
};

TEST_F(PanelAnimatorsTest, ThePlaylistButtonStaysUnusableUntilItsPanelHidesOrSettingsShow) {
  // No frame has run yet, so adding the component is enough to disable the button.
  EXPECT_FALSE(list->interactable());  // load step
  playList->showPlayList();
  EXPECT_EQ(playList->own->currentState(), "PlayListsAnims 0");
  EXPECT_EQ(playList->SettingsAnim->currentState(), "SettingsAnim 0");
  EXPECT_FALSE(list->interactable());
  EXPECT_TRUE(manual->interactable());
  EXPECT_TRUE(setting->interactable());
  // The reverse of the step before: settings take over, the lists go to their hidden state, and
  // the disabled button changes from list to setting.
  settingAnim->showSettingPanel();
  EXPECT_TRUE(list->interactable());
  EXPECT_FALSE(setting->interactable());
  EXPECT_EQ(playList->own->currentState(), "PlayListsAnims");
  playList->showPlayList();
  // Follows the show call with no frame between, so the later request has to win.
  playList->HidePlayList();
  EXPECT_TRUE(list->interactable());
  runtime.stepFrames(10);
  EXPECT_EQ(playList->own->reveal(), 0.0f);
}

TEST(PanelComponentsTest, TogglesAndPageSwitchesShowTheRightObjects) {
  Runtime runtime;
  SceneObject* canvas = runtime.createObject("Canvas");
  auto* eye = runtime.createObject("Eye")->add<Image>();
  auto* toggle = runtime.createObject("Toggle")->add<HideCanvas>();
  toggle->canvas = canvas;
  toggle->buttonImage = eye;
  toggle->canvasOnImage = Sprite{"on"};
  toggle->canvasOffImage = Sprite{"off"};
  toggle->ToggleCanvas();
  EXPECT_FALSE(canvas->ownActive());
  // The icon stands for what the next press will do: canvasOnImage is displayed while the canvas
  // is hidden, canvasOffImage while it is visible.
  EXPECT_EQ(eye->sprite().name, "on");
  toggle->ToggleCanvas();
  EXPECT_TRUE(canvas->ownActive());
  EXPECT_EQ(eye->sprite().name, "off");

  SceneObject* pages[3] = {runtime.createObject("Home"), runtime.createObject("Register"),
                           runtime.createObject("About")};
  // The arguments go in as home, register and about. Home is the page visible right after the
  // component is added, with no frame stepped.
  auto* switcher =
      runtime.createObject("Pages")->add<NewBehaviourScript>(pages[0], pages[1], pages[2]);
  // Reads the flags anew at each call, and comparing all three also catches an old page that was
  // left on.
  auto shown = [&] {
    return std::vector<bool>{pages[0]->ownActive(), pages[1]->ownActive(), pages[2]->ownActive()};
  };
  EXPECT_EQ(shown(), std::vector<bool>({true, false, false}));
  switcher->ShowReg();
  EXPECT_EQ(shown(), std::vector<bool>({false, true, false}));
  switcher->showAboutUs();
  EXPECT_EQ(shown(), std::vector<bool>({false, false, true}));
  switcher->showHomePg();
  EXPECT_EQ(shown(), std::vector<bool>({true, false, false}));

  SceneObject* open = runtime.createObject("Open");
  SceneObject* close = runtime.createObject("Close");
  auto* side = runtime.createObject("Side")->add<CanvasAnim>(open, close);
  // Adding the component already hides the close object, so the pair starts in the closed state.
  EXPECT_FALSE(close->ownActive());
  side->OpenNotification();
  EXPECT_FALSE(open->ownActive());
  EXPECT_TRUE(close->ownActive());
  side->CloseNotification();
  EXPECT_TRUE(open->ownActive());
  EXPECT_FALSE(close->ownActive());
}

TEST(SiblingIndexTest, TheCounterMovesTheObjectOnlyOnTheImmediateModePresses) {
  Runtime runtime;
  SceneObject* parent = runtime.createObject("Parent");
  for (const char* n : {"A", "B", "C"}) runtime.createObject(n, parent);
  SceneObject* o = runtime.createObject("Mover", parent);
  const std::size_t since = DevLog::instance().size();
  auto* mover = o->add<TransformGetSiblingIndex>();
  // The object was created last, at place 3; adding the component moves it to the front.
  EXPECT_EQ(o->childIndex(), 0);
  mover->IncreaseRankList();
  mover->IncreaseRankSet();  // place 0 is below the counter 1: no change
  EXPECT_EQ(mover->m_IndexNumber, 1);
  EXPECT_EQ(o->childIndex(), 0);
  mover->AddIndexNumber();  // the counter stays 1, the object moves there
  EXPECT_EQ(o->childIndex(), 1);
  mover->AddIndexNumber();
  mover->AddIndexNumber();
  // Three presses lead through places 1, 2 and 3, and 3 is the last place among four children.
  EXPECT_EQ(o->childIndex(), 3);
  mover->MinusIndexNumber();
  EXPECT_EQ(o->childIndex(), 2);
  std::vector<std::string> lines;
  for (const LogLine& l : DevLog::instance().linesSince(since)) lines.push_back(l.text);
  // Just the first and last lines are compared: the place after the component was added and the
  // place after the final move.
  EXPECT_EQ(lines.front(), "Sibling Index : 0");
  EXPECT_EQ(lines.back(), "Sibling Index : 2");
}

}  // namespace
}  // namespace orbitone
