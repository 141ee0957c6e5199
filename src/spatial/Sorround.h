#pragma once
// Turns the sound-source object around a centre object a fixed number of degrees every frame,
// lets its height drift between two limits, and holds it at a fixed distance from the centre.
// The turn is per frame, not per second, so the orbit's period follows the frame rate.
#include <glm/glm.hpp>
#include <random>

#include "platform/core/Component.h"

namespace orbitone {

class Label;
class SceneObject;

class Sorround : public Component {
 public:
  // What the screen configures. `speed` and `axis` are also where every launch starts again.
  struct Settings {
    float speed = 0.5f;  // degrees per frame
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float radius = 30.0f;
    float upperLimit = 0.0f;
    float lowerLimit = 0.0f;
    float delay = 0.0f;
  };

  Sorround() : Sorround(Settings{}) {}
  explicit Sorround(Settings settings);

  // Faster (+0.1 while speed is at most 5) or slower (-0.1 while speed is at least 0).
  void SpeedCase(bool speedForward);

  const char* typeName() const override { return "Sorround"; }

  Label* SpeedText = nullptr;
  float radius = 30.0f;  // held only when greater than 2
  SceneObject* Turret = nullptr;
  glm::vec3 axis{0.0f, 1.0f, 0.0f};
  float speed = 0.5f;  // degrees per frame
  float upperLimit = 0.0f;
  float lowerLimit = 0.0f;
  float delay = 0.0f;  // seconds between two height picks

 protected:
  void onSetUp() override;
  void onFrame() override;

 private:
  float pickHeight();

  Settings settings_;

  float height = 0.0f;
  float prevHeight = 0.0f;
  float time = 0.0f;
  std::mt19937 random_;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("SpeedText", SpeedText)
        .watchField("Turret", Turret)
        .watchField("height", height)
        .watchField("prevHeight", prevHeight)
        .watchField("time", time);
  }
};

}  // namespace orbitone
