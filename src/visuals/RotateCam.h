#pragma once
// Turns its object with the buffered amplitude while its first child (a camera) keeps facing
// the object's position.
#include <glm/vec3.hpp>

#include "analysis/AudioPeer.h"

namespace orbitone {

class RotateCam : public Component {
 public:
  const char* typeName() const override { return "RotateCam"; }

  AudioPeer* _audioPeer = nullptr;
  glm::vec3 _rotateAxis{0.0f};
  glm::vec3 _rotateSpeed{0.0f};  // degrees per second per axis

 protected:
  void onFrame() override;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("_audioPeer", _audioPeer)
        .watchField("_rotateAxis", _rotateAxis)
        .watchField("_rotateSpeed", _rotateSpeed);
  }
};

}  // namespace orbitone
