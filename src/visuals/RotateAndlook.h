#pragma once
// Orbits its object about a target point around the world's up axis at a fixed rate, and points
// the main camera at that point when the screen starts.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace orbitone {

class Camera;
class SceneObject;

class RotateAndlook : public Component {
 public:
  const char* typeName() const override { return "RotateAndlook"; }

  SceneObject* target = nullptr;
  float speedMod = 0.0f;
  // The main camera of the screen, set when it is assembled.
  Camera* mainCamera = nullptr;

  glm::vec3 orbitPoint() const { return point; }

 protected:
  void onSetUp() override;
  void onFrame() override;

 private:
  glm::vec3 point{0.0f};

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("target", target)
        .watchField("speedMod", speedMod)
        .watchField("mainCamera", mainCamera)
        .watchField("point", point);
  }
};

}  // namespace orbitone
