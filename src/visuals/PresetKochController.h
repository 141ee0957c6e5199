#pragma once
// Eight numbered presets of the Koch visual set: which of the six line and trail objects are
// on, whether the spheres react, and whether the rotating rig turns.
#include "platform/core/Component.h"

namespace orbitone {

class RotateAround;
class SceneObject;
class SpheresOnAmplitude;

class PresetKochController : public Component {
 public:
  const char* typeName() const override { return "PresetKochController"; }

  SpheresOnAmplitude* _spheresOnAmplitude = nullptr;
  RotateAround* _rotateCam = nullptr;
  SceneObject* _innerLines = nullptr;
  SceneObject* _outterlines = nullptr;
  SceneObject* _trailbendedjump = nullptr;
  SceneObject* _trailaround = nullptr;
  SceneObject* _trailfractalinside = nullptr;
  SceneObject* _trailbendedjumpOutside = nullptr;

  // Applies preset `scaled` (1-8); any other value changes nothing.
  void ChangePeset(int scaled);

 protected:
  void onSetUp() override;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("_spheresOnAmplitude", _spheresOnAmplitude)
        .watchField("_rotateCam", _rotateCam)
        .watchField("_innerLines", _innerLines)
        .watchField("_outterlines", _outterlines)
        .watchField("_trailbendedjump", _trailbendedjump)
        .watchField("_trailaround", _trailaround)
        .watchField("_trailfractalinside", _trailfractalinside)
        .watchField("_trailbendedjumpOutside", _trailbendedjumpOutside);
  }
};

}  // namespace orbitone
