#pragma once
// Objects that a load step already acts on come through the constructor (a load step runs
// when the component is added, before any field could be set).
//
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
  struct Buttons {
    Button* showListB = nullptr;
    Button* showManualB = nullptr;
    Button* showSetting = nullptr;
  };
  PlayListAnim() = default;
  explicit PlayListAnim(const Buttons& b)
      : showListB(b.showListB), showManualB(b.showManualB), showSetting(b.showSetting) {}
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

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("own", own)
        .watchField("SettingsAnim", SettingsAnim)
        .watchField("ManualAnim", ManualAnim)
        .watchField("showListB", showListB)
        .watchField("showManualB", showManualB)
        .watchField("showSetting", showSetting);
    s.addOperation("showPlayList", [this] { showPlayList(); });
    s.addOperation("HidePlayList", [this] { HidePlayList(); });
  }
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

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("own", own)
        .watchField("listsAnim", listsAnim)
        .watchField("ManualAnim", ManualAnim)
        .watchField("showListB", showListB)
        .watchField("showManualB", showManualB)
        .watchField("showSetting", showSetting);
    s.addOperation("showSettingPanel", [this] { showSettingPanel(); });
    s.addOperation("HideSettingPanel", [this] { HideSettingPanel(); });
  }
};

class CanvasAnim : public Component {
 public:
  CanvasAnim() = default;
  CanvasAnim(SceneObject* open, SceneObject* close) : openButton(open), closeButton(close) {}
  void OpenNotification();
  void CloseNotification();
  const char* typeName() const override { return "CanvasAnim"; }

  PanelAnimator* notificationAnimator = nullptr;  // found at load
  SceneObject* openButton = nullptr;
  SceneObject* closeButton = nullptr;

 protected:
  void onLoad() override;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("notificationAnimator", notificationAnimator)
        .watchField("openButton", openButton)
        .watchField("closeButton", closeButton);
  }
};

class RevealButtonShow : public Component {
 public:
  RevealButtonShow() = default;
  RevealButtonShow(SceneObject* reveal, SceneObject* hide, PanelAnimator* animator)
      : revealButton(reveal), hideButton(hide), anim(animator) {}
  void RevealButton();
  void HideButtons();
  const char* typeName() const override { return "RevealButtonShow"; }

  SceneObject* revealButton = nullptr;
  SceneObject* hideButton = nullptr;
  PanelAnimator* anim = nullptr;

 protected:
  void onLoad() override;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("revealButton", revealButton)
        .watchField("hideButton", hideButton)
        .watchField("anim", anim);
  }
};

class RevealPlayList : public Component {
 public:
  RevealPlayList() = default;
  RevealPlayList(SceneObject* show, SceneObject* hide, PanelAnimator* animator)
      : showPlayList(show), HidePlayList(hide), PLay(animator) {}
  void ShowList();
  void HideList();
  const char* typeName() const override { return "RevealPlayList"; }

  SceneObject* showPlayList = nullptr;
  SceneObject* HidePlayList = nullptr;
  PanelAnimator* PLay = nullptr;

 protected:
  void onLoad() override;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("showPlayList", showPlayList)
        .watchField("HidePlayList", HidePlayList)
        .watchField("PLay", PLay);
  }
};

class HideCanvas : public Component {
 public:
  void ToggleCanvas();
  const char* typeName() const override { return "HideCanvas"; }

  SceneObject* canvas = nullptr;
  Image* buttonImage = nullptr;
  Sprite canvasOnImage;
  Sprite canvasOffImage;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("canvas", canvas)
        .watchField("buttonImage", buttonImage)
        .watchField("canvasOnImage", canvasOnImage)
        .watchField("canvasOffImage", canvasOffImage);
  }
};

class NewBehaviourScript : public Component {
 public:
  NewBehaviourScript() = default;
  NewBehaviourScript(SceneObject* home, SceneObject* reg, SceneObject* about)
      : homePage(home), RegisterPAge(reg), AboutUsPAge(about) {}
  void ShowReg();
  void showAboutUs();
  void showHomePg();
  const char* typeName() const override { return "NewBehaviourScript"; }

  SceneObject* homePage = nullptr;
  SceneObject* RegisterPAge = nullptr;
  SceneObject* AboutUsPAge = nullptr;

 protected:
  void onLoad() override;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("homePage", homePage)
        .watchField("RegisterPAge", RegisterPAge)
        .watchField("AboutUsPAge", AboutUsPAge);
  }
};

class DefaultController : public Component {
 public:
  void DissolveDefault() {}
  void ShowDefault() {}
  const char* typeName() const override { return "DefaultController"; }

  PanelAnimator* anim = nullptr;  // found at load

 protected:
  void onLoad() override;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("anim", anim);
    s.addOperation("DissolveDefault", [this] { DissolveDefault(); });
    s.addOperation("ShowDefault", [this] { ShowDefault(); });
  }
};

}  // namespace orbitone
