#pragma once
// The rotating rig: turns its object about its own axes, x and y with buffered band 1, z with
// band 5, along the axis the presets choose.
#include <glm/vec3.hpp>

#include "analysis/AudioPeer.h"

namespace orbitone {

class RotateAround : public Component {
 public:
  const char* typeName() const override { return "RotateAround"; }

  AudioPeer* _audioPeer = nullptr;
  glm::vec3 _rotateAxis{0.0f};
  glm::vec3 _rotateSpeed{0.0f};  // degrees per second per axis
  float _rotateResultx = 0.0f;
  float _rotateResulty = 0.0f;
  float _rotateResultz = 0.0f;
  bool _left = false;

 protected:
  void onFrame() override;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("_audioPeer", _audioPeer)
        .watchField("_rotateAxis", _rotateAxis)
        .watchField("_rotateSpeed", _rotateSpeed)
        .watchField("_rotateResultx", _rotateResultx)
        .watchField("_rotateResulty", _rotateResulty)
        .watchField("_rotateResultz", _rotateResultz)
        .watchField("_left", _left);
  }
};

// Turns an object about its own axes by Euler angles in degrees (z, then x, then y).
void turnByEuler(SceneObject& object, glm::vec3 degrees);

}  // namespace orbitone
