#pragma once
// The Koch box's presets: which of its parts show and how hard it tumbles. 1: the six breathing
// faces alone; 2: the faces with trails racing round them; 3: trails alone round a lit frame of
// corner spheres, tumbling twice as fast.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace orbitone {

class RotateCam;
class SceneObject;
class SpheresOnAmplitude;

class KochBoxPreset : public Component {
 public:
  const char* typeName() const override { return "KochBoxPreset"; }

  SceneObject* _faces = nullptr;
  SceneObject* _trails = nullptr;
  SpheresOnAmplitude* _corners = nullptr;
  RotateCam* _tumble = nullptr;
  glm::vec3 _tumbleSpeed{0.0f};  // the preset 1 and 2 speed; preset 3 doubles it

  // Applies preset 1-3; any other value changes nothing.
  void ChangeBoxPreset(int preset);
  int preset() const { return preset_; }

 protected:
  void onSetUp() override { ChangeBoxPreset(2); }

 private:
  int preset_ = 0;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("_faces", _faces)
        .watchField("_trails", _trails)
        .watchField("_corners", _corners)
        .watchField("_tumble", _tumble)
        .watchField("_tumbleSpeed", _tumbleSpeed);
  }
};

}  // namespace orbitone
