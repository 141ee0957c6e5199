#pragma once
// Switches between the four prepared tangent-circle set-ups: one on, the others off.
#include <array>

#include "platform/core/Component.h"

namespace orbitone {

class SceneObject;

class PresetSelect : public Component {
 public:
  const char* typeName() const override { return "PresetSelect"; }

  std::array<SceneObject*, 4> _preset{};

  // Shows preset `scale` (1-4) and hides the others; any other value changes nothing.
  void ChangeTanCircles(int scale);

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("_preset", _preset);
  }
};

}  // namespace orbitone
