#pragma once
// The small components that open and close parts of the screen by playing named states on
// panel animators and by making buttons usable or not, or objects shown or hidden. A state name
// ending in " 0" is the reverse of the plain name, except on the playlist panel, whose pair
// runs the other way ("PlayListsAnims 0" shows it).
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace orbitone {

class Button;
class PanelAnimator;
class SceneObject;

class PlayListAnim : public Component {
 public:
  void showPlayList();
  void HidePlayList();
  const char* typeName() const override { return "PlayListAnim"; }

  PanelAnimator* own = nullptr;  // found at load
  PanelAnimator* SettingsAnim = nullptr;
  PanelAnimator* ManualAnim = nullptr;
  Button* showListB = nullptr;
  Button* showManualB = nullptr;
  Button* showSetting = nullptr;

 protected:
  void onLoad() override;
};

class SettingAnim : public Component {
 public:
  void showSettingPanel();
  void HideSettingPanel();
  const char* typeName() const override { return "SettingAnim"; }

  PanelAnimator* own = nullptr;  // found at load
  PanelAnimator* listsAnim = nullptr;
  PanelAnimator* ManualAnim = nullptr;
  Button* showListB = nullptr;
  Button* showManualB = nullptr;
  Button* showSetting = nullptr;

 protected:
  void onLoad() override;
};

class CanvasAnim : public Component {
 public:
  void OpenNotification();
  void CloseNotification();
  const char* typeName() const override { return "CanvasAnim"; }

  PanelAnimator* notificationAnimator = nullptr;  // found at load
  SceneObject* openButton = nullptr;
  SceneObject* closeButton = nullptr;

 protected:
  void onLoad() override;
};

class RevealButtonShow : public Component {
 public:
  void RevealButton();
  void HideButtons();
  const char* typeName() const override { return "RevealButtonShow"; }

  SceneObject* revealButton = nullptr;
  SceneObject* hideButton = nullptr;
  PanelAnimator* anim = nullptr;

 protected:
  void onLoad() override;
};

class RevealPlayList : public Component {
 public:
  void ShowList();
  void HideList();
  const char* typeName() const override { return "RevealPlayList"; }

  SceneObject* showPlayList = nullptr;
  SceneObject* HidePlayList = nullptr;
  PanelAnimator* PLay = nullptr;

 protected:
  void onLoad() override;
};

class HideCanvas : public Component {
 public:
  void ToggleCanvas();
  const char* typeName() const override { return "HideCanvas"; }

  SceneObject* canvas = nullptr;
  Image* buttonImage = nullptr;
  Sprite canvasOnImage;
  Sprite canvasOffImage;
};

class NewBehaviourScript : public Component {
 public:
  void ShowReg();
  void showAboutUs();
  void showHomePg();
  const char* typeName() const override { return "NewBehaviourScript"; }

  SceneObject* homePage = nullptr;
  SceneObject* RegisterPAge = nullptr;
  SceneObject* AboutUsPAge = nullptr;

 protected:
  void onLoad() override;
};

class DefaultController : public Component {
 public:
  void DissolveDefault() {}
  void ShowDefault() {}
  const char* typeName() const override { return "DefaultController"; }

  PanelAnimator* anim = nullptr;  // found at load

 protected:
  void onLoad() override;
};

}  // namespace orbitone
