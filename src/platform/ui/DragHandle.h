#pragma once
// A panel the user drags inside its parent panel. It stays wholly inside the parent's rectangle,
// and it can carry an object (the controlled source) that follows it: after each drag step the
// object is placed at the world position (x, y, 0) of the handle's local coordinates.
//
// Positions and pointer coordinates are in the parent panel's local space; the presenter (or a
// test) converts the pointer there before calling press and dragTo.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace orbitone {

class SceneObject;

// An axis-aligned rectangle in a panel's local space.
struct PanelRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
};

class DragHandle : public Component {
 public:
  // The handle's own rectangle about its local position, and the parent panel's rectangle.
  PanelRect rect;
  PanelRect parentRect;

  SceneObject* controlledSource() const { return controlledSource_; }
  // An empty slot (nullptr) lets the handle move without moving anything else.
  void setControlledSource(SceneObject* source) { controlledSource_ = source; }

  void press(glm::vec2 pointer);
  // Ignored unless the handle is pressed.
  void dragTo(glm::vec2 pointer);
  void release() { pressed_ = false; }
  bool pressed() const { return pressed_; }

  const char* typeName() const override { return "DragHandle"; }

 private:
  glm::vec2 clampInsideParent(glm::vec2 position) const;

  SceneObject* controlledSource_ = nullptr;
  bool pressed_ = false;
  glm::vec2 pressPosition_{0.0f};
  glm::vec2 pressPointer_{0.0f};
};

}  // namespace orbitone
