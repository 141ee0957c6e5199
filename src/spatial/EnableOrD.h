#pragma once
// The 3D toggle: 3D on narrows the main source to a point and lets it orbit; 3D off spreads it
// all around the listener and stops the orbit. Which control is shown carries the state, and
// every launch starts with 3D on.
#include "platform/core/Component.h"

namespace orbitone {

class SceneObject;
class Script;
class Slider;
class Sorround;

class EnableOrD : public Component {
 public:
  // What the screen configures: the source's spread either way, and the orbit's pace with 3D.
  struct Settings {
    float spreadWith3d = 1.0f;
    float spreadWithout3d = 360.0f;
    float orbitSpeedWith3d = 0.5f;
  };

  EnableOrD() = default;
  explicit EnableOrD(Settings settings) : settings_(settings) {}

  // Toggles 3D on and off.
  void Enable3d();
  // Kept for the control bound to it; the toggle is Enable3d alone.
  void Disable3d() {}

  bool is3dOn() const;
  // 3D on at a chosen orbit speed: the tab strip's way back to 3D when the manual tab opens.
  void turnOn(float orbitSpeed) { apply(true, orbitSpeed); }

  const char* typeName() const override { return "EnableOrD"; }

  SceneObject* enable3d = nullptr;   // shown while 3D is off
  SceneObject* disable3d = nullptr;  // shown while 3D is on
  Script* manager = nullptr;
  Slider* slider = nullptr;  // the spread slider
  Sorround* rotater = nullptr;

 protected:
  void onSetUp() override;

 private:
  void apply(bool on, float orbitSpeedWhenOn);

  Settings settings_;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("enable3d", enable3d)
        .watchField("disable3d", disable3d)
        .watchField("manager", manager)
        .watchField("slider", slider)
        .watchField("rotater", rotater);
  }
};

}  // namespace orbitone
