#pragma once
// Follows the tab strip: marks the chosen tab's indicator and button, and on the manual tab
// turns 3D back on (when it was off), places the listener by hand and locks the 3D button;
// on every other tab puts the listener back in orbit and frees the 3D button.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace orbitone {

class Button;
class Demo;
class EnableOrD;
class ManualHandler;
class TabStrip;

class TabsIndicator : public Component {
 public:
  // The orbit speed 3D comes back with when the manual tab turns it on.
  static constexpr float kManualOrbitSpeed = 0.1f;

  void OnStateChange(int index);

  const char* typeName() const override { return "TabsIndicator"; }

  Demo* demo = nullptr;
  TabStrip* Controller = nullptr;
  std::vector<Image*> Indicators;
  Sprite ActiveSprite;
  Sprite InactiveSprite;
  Sprite button_ActiveSprite;
  Sprite button_InactiveSprite;
  std::vector<Image*> button_Indicators;
  ManualHandler* manual = nullptr;
  Button* button3d = nullptr;
  EnableOrD* enable3d = nullptr;

 protected:
  void onSetUp() override;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("demo", demo)
        .watchField("Controller", Controller)
        .watchField("Indicators", Indicators)
        .watchField("ActiveSprite", ActiveSprite)
        .watchField("InactiveSprite", InactiveSprite)
        .watchField("button_ActiveSprite", button_ActiveSprite)
        .watchField("button_InactiveSprite", button_InactiveSprite)
        .watchField("button_Indicators", button_Indicators)
        .watchField("manual", manual)
        .watchField("button3d", button3d)
        .watchField("enable3d", enable3d);
    s.addOperation("OnStateChange", [this](int i) { OnStateChange(i); });
  }
};

}  // namespace orbitone
