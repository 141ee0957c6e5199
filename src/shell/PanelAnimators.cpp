/*
 * Opens, closes and swaps parts of the screen: a call plays a state on an animator, sets which
 * buttons or objects go with it, or both. The three local helpers skip null pointers, so a field
 * left unset drops only its own step. The load steps look up an animator on the component's own
 * object or set what is hidden at the start. No open or closed flag is kept here; what is showing
 * lives in the animators, buttons and objects themselves.
 */
#include "shell/PanelAnimators.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelAnimator.h"

namespace orbitone {

namespace {

void play(PanelAnimator* animator, const char* state) {
  if (animator) animator->play(state);
}

void usable(Button* button, bool on) {
  if (button) button->setInteractable(on);
}

void setShown(SceneObject* object, bool shown) {
  if (object) object->setActive(shown);
}

}  // namespace

void PlayListAnim::onLoad() {
  own = object().component<PanelAnimator>();
  // Leaves the list's button as showPlayList does, so the screen starts as if the list were
  // already open.
  usable(showListB, false);
}

// Sends the other two panels to their closed states, then locks the list's own button so the
// opening can't be replayed while the list is up. The other two buttons are freed because an
// earlier panel may have locked one of them.
void PlayListAnim::showPlayList() {
  play(own, "PlayListsAnims 0");
  play(ManualAnim, "manualAnim 0");
  play(SettingsAnim, "SettingsAnim 0");
  usable(showListB, false);
  usable(showSetting, true);
  usable(showManualB, true);
}

void PlayListAnim::HidePlayList() {
  play(own, "PlayListsAnims");
  usable(showListB, true);
  usable(showSetting, true);
  usable(showManualB, true);
}

void SettingAnim::onLoad() {
  own = object().component<PanelAnimator>();
}

void SettingAnim::showSettingPanel() {
  play(own, "SettingsAnim");
  play(ManualAnim, "manualAnim 0");
  // Closes the playlist, with the same state that HidePlayList plays.
  play(listsAnim, "PlayListsAnims");
  usable(showSetting, false);
  usable(showListB, true);
  usable(showManualB, true);
}

void SettingAnim::HideSettingPanel() {
  play(own, "SettingsAnim 0");
  usable(showListB, true);
  usable(showSetting, true);
  usable(showManualB, true);
}

void CanvasAnim::onLoad() {
  notificationAnimator = object().component<PanelAnimator>();
  setShown(closeButton, false);
}

void CanvasAnim::OpenNotification() {
  play(notificationAnimator, "sidePanelAnim");
  setShown(openButton, false);
  setShown(closeButton, true);
  logInfo("open button is pressed");
}

void CanvasAnim::CloseNotification() {
  play(notificationAnimator, "sidePanelAnim 0");
  setShown(openButton, true);
  setShown(closeButton, false);
}

void RevealButtonShow::onLoad() {
  setShown(hideButton, false);
}

void RevealButtonShow::RevealButton() {
  setShown(hideButton, true);
  setShown(revealButton, false);
  play(anim, "ShowAllOthersAnim");
}

void RevealButtonShow::HideButtons() {
  setShown(hideButton, false);
  setShown(revealButton, true);
  play(anim, "ShowAllOthersAnim 0");
}

void RevealPlayList::onLoad() {
  setShown(HidePlayList, false);
}

void RevealPlayList::ShowList() {
  setShown(HidePlayList, true);
  setShown(showPlayList, false);
  play(PLay, "PlayListOutAnim");
}

void RevealPlayList::HideList() {
  setShown(HidePlayList, false);
  setShown(showPlayList, true);
  play(PLay, "PlayListOutAnim 0");
}

void HideCanvas::ToggleCanvas() {
  if (!canvas) return;
  const bool shown = canvas->ownActive();
  canvas->setActive(!shown);
  // `shown` was read before the flip, so it holds the old state: a canvas that was visible is now
  // hidden, and the button gets canvasOnImage.
  if (buttonImage) buttonImage->setSprite(shown ? canvasOnImage : canvasOffImage);
}

void NewBehaviourScript::onLoad() {
  // Only these two pages are hidden; the home page keeps the visibility it already has.
  setShown(RegisterPAge, false);
  setShown(AboutUsPAge, false);
}

// Like the two methods below, sets all three pages rather than just the one being left, so it
// works from whichever page is up.
void NewBehaviourScript::ShowReg() {
  setShown(RegisterPAge, true);
  setShown(homePage, false);
  setShown(AboutUsPAge, false);
}

void NewBehaviourScript::showAboutUs() {
  setShown(RegisterPAge, false);
  setShown(homePage, false);
  setShown(AboutUsPAge, true);
}

void NewBehaviourScript::showHomePg() {
  setShown(RegisterPAge, false);
  setShown(homePage, true);
  setShown(AboutUsPAge, false);
}

void DefaultController::onLoad() {
  anim = object().component<PanelAnimator>();
}

}  // namespace orbitone
