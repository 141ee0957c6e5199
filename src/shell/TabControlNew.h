#pragma once
// Switches the four tabs by name: shows one tab's panel and hides the others, marks the tab's
// indicator and label, turns the main camera on or off (the visualizer tab shows the Koch box
// view instead), and puts the listener in automatic orbit or manual placement. A name that is
// not one of the four shows the playlist tab without touching the indicators.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace orbitone {

class Button;
class Camera;
class ManualHandler;
class SceneObject;
class Script;
class Slider;
class Sorround;

class TabControlNew : public Component {
 public:
  // Indices into `indicators` and `indicatorText`.
  static constexpr int kSpectrumIndex = 0;
  static constexpr int kManualIndex = 1;
  static constexpr int kPlayListIndex = 2;
  static constexpr int kSettingsIndex = 3;

  void ChangeTab(const std::string& tab);

  const char* typeName() const override { return "TabControlNew"; }

  SceneObject* playList = nullptr;
  SceneObject* spectrum = nullptr;
  SceneObject* manualHandler = nullptr;
  SceneObject* settings = nullptr;
  ManualHandler* handler = nullptr;
  Button* buttonThreeD = nullptr;
  SceneObject* enable3d = nullptr;
  SceneObject* disable3d = nullptr;
  Script* manager = nullptr;
  Slider* slider = nullptr;
  Sorround* rotater = nullptr;
  std::array<SceneObject*, 4> indicators{};
  std::array<SceneObject*, 4> indicatorText{};
  Camera* maincamera = nullptr;
  SceneObject* spectrumSetting = nullptr;
  SceneObject* visibilityChanger = nullptr;
  // Runs after a switch has changed what is shown, however it was asked for: the screen keeps
  // the views this component does not know (the visualizer's own camera) in step with it.
  std::function<void()> afterSwitch;

  std::int32_t manualCounter() const { return manualCounter_; }

 private:
  void showPanels(SceneObject* shown);
  void markIndicator(int index);

  std::int32_t manualCounter_ = 1;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("playList", playList)
        .watchField("spectrum", spectrum)
        .watchField("manualHandler", manualHandler)
        .watchField("settings", settings)
        .watchField("handler", handler)
        .watchField("buttonThreeD", buttonThreeD)
        .watchField("enable3d", enable3d)
        .watchField("disable3d", disable3d)
        .watchField("manager", manager)
        .watchField("slider", slider)
        .watchField("rotater", rotater)
        .watchField("indicators", indicators)
        .watchField("indicatorText", indicatorText)
        .watchField("maincamera", maincamera)
        .watchField("spectrumSetting", spectrumSetting)
        .watchField("visibilityChanger", visibilityChanger);
    s.addField("manualCounter", [this] { return manualCounter(); });
  }
};

}  // namespace orbitone
