#pragma once
// The expanding settings menu: a main button that fans its item buttons out from under itself
// along `spacing`, fades them in, dims the screen behind them with a cover and turns half a
// turn; tapping it again folds them back. The menu's object holds the main button as child 0
// and one SettingsMenuItem per further child; at set-up the main button moves to the end of
// the children so it is drawn above the items. Positions are in the anchored rectangles' units
// (points, y down).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/control/ControlValue.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/ui/AnchoredRect.h"

namespace orbitone {

class AnchoredRect;
class Button;
class Image;
class SceneObject;
class SettingsMenu;

class SettingsMenuItem : public Component {
 public:
  const char* typeName() const override { return "SettingsMenuItem"; }

  Image* img = nullptr;
  AnchoredRect* rectTrans = nullptr;
  SettingsMenu* settingsMenu = nullptr;
  Button* button = nullptr;
  std::int32_t index = 0;

 protected:
  void onLoad() override;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("img", img)
        .watchField("rectTrans", rectTrans)
        .watchField("settingsMenu", settingsMenu)
        .watchField("button", button)
        .watchField("index", index);
    // Where the item sits now: the menu fans the items out and folds them back here.
    s.addField("anchoredPosition", [this]() -> Json {
      return rectTrans ? controlValue(rectTrans->position()) : Json(nullptr);
    });
  }
};

class SettingsMenu : public Component {
 public:
  void DisableCoverCanvas();
  void OnItemClick(int index);
  // What the main button's click runs (subscribed at set-up).
  void ToggleMenu();
  // The routine nothing starts: waits for the fold and hides the cover.
  Routine HideCoverAfterCollapse();

  const char* typeName() const override { return "SettingsMenu"; }

  // "space between menu items"
  glm::vec2 spacing{0.0f};
  // "Main button rotation"
  float rotationDuration = 0.0f;
  Ease rotationEase = Ease::Linear;
  // "Animation"
  float expandDuration = 0.0f;
  Ease expandEase = Ease::Linear;
  float collapseDuration = 0.0f;
  Ease collapseEase = Ease::Linear;
  // "Fading"
  float expandFadeDuration = 0.0f;
  float collapseFadeDuration = 0.0f;

  SceneObject* withImage = nullptr;
  Button* mainButton = nullptr;
  std::vector<SettingsMenuItem*> menuItems;
  bool isExpanded = false;
  glm::vec2 mainButtonPosition{0.0f};
  std::int32_t itemsCount = 0;

 protected:
  void onSetUp() override;
  void onRemove() override;

 private:
  void ResetPositions();
  void collapseItem(SettingsMenuItem& item);

  // The main button's click outlives this menu if the button does; it checks this first.
  std::shared_ptr<bool> subscribed_ = std::make_shared<bool>(false);

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.addOperation("ToggleMenu", [this] { ToggleMenu(); });
    s.addOperation("HideCoverAfterCollapse", [this] { startRoutine(HideCoverAfterCollapse()); });
    s.addField("subscribed", [this] { return *subscribed_; });
    s.watchField("spacing", spacing)
        .watchField("rotationDuration", rotationDuration)
        .watchField("rotationEase", rotationEase)
        .watchField("expandDuration", expandDuration)
        .watchField("expandEase", expandEase)
        .watchField("collapseDuration", collapseDuration)
        .watchField("collapseEase", collapseEase)
        .watchField("expandFadeDuration", expandFadeDuration)
        .watchField("collapseFadeDuration", collapseFadeDuration)
        .watchField("withImage", withImage)
        .watchField("mainButton", mainButton)
        .watchField("menuItems", menuItems)
        .watchField("mainButtonPosition", mainButtonPosition);
    s.addOperation("OnItemClick", [this](int i) { OnItemClick(i); });
    s.watchField("isExpanded", isExpanded).watchField("itemsCount", itemsCount);
  }
};

}  // namespace orbitone
