/*
 * Builds the menu from its object's children at set-up, then animates it from one flag,
 * isExpanded. Set-up collects the items, hooks the main button's click to ToggleMenu, moves that
 * button to the end of the children, records its position and stacks the items on it. That
 * recorded position is the origin for both directions: items fold back to it and fan out from it.
 * Later moves of the main button are not followed.
 */
#include "shell/SettingsMenu.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace orbitone {

void SettingsMenuItem::onLoad() {
  img = object().component<Image>();
  rectTrans = object().component<AnchoredRect>();
  if (SceneObject* parent = object().parent()) settingsMenu = parent->component<SettingsMenu>();
  // The main button is still child 0 when this runs, so the item at child 1 gets index 0. After
  // set-up has moved the button to the end, the same sum would give -1.
  index = object().childIndex() - 1;
}

void SettingsMenu::onSetUp() {
  if (withImage) withImage->setActive(false);
  itemsCount = static_cast<std::int32_t>(object().childCount()) - 1;
  // With no children the count would be -1, which the cast to size_t below would turn into a huge
  // size.
  if (itemsCount < 0) itemsCount = 0;
  menuItems.assign(static_cast<std::size_t>(itemsCount), nullptr);
  for (std::int32_t i = 0; i < itemsCount; ++i) {
    // A child without a SettingsMenuItem leaves a null entry, which is why the later loops test
    // each item.
    menuItems[i] = object().child(static_cast<std::size_t>(i) + 1)->component<SettingsMenuItem>();
    if (menuItems[i] && menuItems[i]->img) tweenAlpha(*menuItems[i]->img, 0.0f, 0.1f);
  }
  if (object().childCount() == 0) return;
  SceneObject* main = object().child(0);
  mainButton = main->component<Button>();
  if (mainButton) {
    *subscribed_ = true;
    // The handler checks before it touches `this`: the lock fails once the menu is destroyed, and
    // the flag is false once it has been removed.
    std::weak_ptr<bool> alive = subscribed_;
    mainButton->addClickHandler([this, alive] {
      if (auto on = alive.lock(); on && *on) ToggleMenu();
    });
  }
  // Has to follow the loop above, which expects items from child 1 on. With three items the button
  // goes from index 0 to 3 and the items shift down to 0 to 2; menuItems holds pointers, so it is
  // unaffected.
  main->setChildIndex(static_cast<int>(object().childCount()) - 1);
  if (const auto* rect = main->component<AnchoredRect>()) mainButtonPosition = rect->position();
  // Needs mainButtonPosition, read just above.
  ResetPositions();
}

void SettingsMenu::onRemove() {
  *subscribed_ = false;
}

void SettingsMenu::ResetPositions() {
  for (SettingsMenuItem* item : menuItems)
    if (item && item->rectTrans) item->rectTrans->setPosition(mainButtonPosition);
}

void SettingsMenu::collapseItem(SettingsMenuItem& item) {
  if (item.rectTrans)
    tweenPosition(*item.rectTrans, mainButtonPosition, collapseDuration, {collapseEase});
  if (item.img) tweenAlpha(*item.img, 0.0f, collapseFadeDuration);
  if (withImage) withImage->setActive(false);
}

void SettingsMenu::ToggleMenu() {
  const bool wasExpanded = isExpanded;
  // The flag flips at once, not when the tweens end, so a tap during a fold counts as a request to
  // open.
  isExpanded = !isExpanded;
  if (wasExpanded) {
    for (SettingsMenuItem* item : menuItems)
      if (item) collapseItem(*item);
  } else {
    if (withImage) {
      withImage->setActive(true);
      if (Image* cover = withImage->componentInTree<Image>())
        tweenAlpha(*cover, 0.2f, expandFadeDuration, 0.0f);
    }
    for (std::size_t i = 0; i < menuItems.size(); ++i) {
      SettingsMenuItem* item = menuItems[i];
      if (!item) continue;
      // The i + 1 keeps the first item clear of the button: with spacing (0, 60) and the button at
      // (0, 0), items go to y = 60, 120 and 180. A null entry still uses up its place and leaves a
      // gap.
      const glm::vec2 to = mainButtonPosition + spacing * static_cast<float>(i + 1);
      if (item->rectTrans) tweenPosition(*item->rectTrans, to, expandDuration, {expandEase});
      if (item->img) tweenAlpha(*item->img, 1.0f, expandFadeDuration, 0.0f);
    }
  }
  // The same half turn on opening and on closing, always from (0, 0, 0).
  if (mainButton) {
    SceneObject& main = mainButton->object();
    // Without a Tweens the button jumps straight to the final angle.
    if (Tweens* tweens = Tweens::find(runtime()))
      tweens->rotate(main, glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 180.0f), rotationDuration)
          .ease(rotationEase);
    else
      main.setLocalEulerDegrees({0.0f, 0.0f, 180.0f});
  }
}

void SettingsMenu::DisableCoverCanvas() {
  for (SettingsMenuItem* item : menuItems)
    if (item) collapseItem(*item);
  isExpanded = !isExpanded;
}

void SettingsMenu::OnItemClick(int index) {
  switch (index) {
    case 0:
      logInfo("Music");
      break;
    case 1:
      logInfo("Sounds");
      break;
    case 2:
      logInfo("Vibration");
      break;
    default:
      break;
  }
}

Routine SettingsMenu::HideCoverAfterCollapse() {
  co_await waitSeconds(collapseDuration);
  if (withImage) withImage->setActive(false);
}

}  // namespace orbitone
