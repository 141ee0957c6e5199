#pragma once
// Switches the listener set-up between automatic mode (the source orbits, the listener stands at
// its anchor) and manual mode (the orbit stops and the user drags the source on a panel). The
// tab switcher calls Tomanual when the manual tab opens and ToAuto for every other tab; calling
// either twice repeats its steps with the same result.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace orbitone {

class DragHandle;
class SceneObject;
class Sorround;

class ManualHandler : public Component {
 public:
  // Where the default listener stands, in its parent's space, while the user places the source.
  static constexpr glm::vec3 kManualListenerPosition{-507.0f, 330.0f, 861.0f};

  void Tomanual() { toManual(speedChange); }
  void ToAuto() { toAuto(speedChange); }
  // The same steps with another orbit component stopped or restarted: the tab strip uses the
  // one on the controlled sound object.
  void toManual(Sorround* orbit);
  void toAuto(Sorround* orbit);

  const char* typeName() const override { return "ManualHandler"; }

  SceneObject* SoundControlled = nullptr;
  SceneObject* defaultListner = nullptr;
  DragHandle* drag = nullptr;
  Sorround* speedChange = nullptr;
  SceneObject* listner = nullptr;
  SceneObject* controlledlistener = nullptr;
  SceneObject* originalListeneranchor = nullptr;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("SoundControlled", SoundControlled)
        .watchField("defaultListner", defaultListner)
        .watchField("drag", drag)
        .watchField("speedChange", speedChange)
        .watchField("listner", listner)
        .watchField("controlledlistener", controlledlistener)
        .watchField("originalListeneranchor", originalListeneranchor);
  }
};

}  // namespace orbitone
