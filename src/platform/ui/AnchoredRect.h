#pragma once
// A rectangle placed inside its parent's rectangle by anchors: `anchorFrom` and `anchorTo` are
// fractions of the parent (0,0 top left, 1,1 bottom right) that the rectangle's span follows,
// `size` is added to that span, `origin` is the fraction of the rectangle that sits at the
// anchored point, and `position` moves it from there. With both anchors at one point the
// rectangle keeps its size and follows that point as the parent resizes; with anchors spread
// it stretches. Units are the user interface's points (y down).
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace orbitone {

struct UiBox {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
  }
};

class AnchoredRect : public Component {
 public:
  glm::vec2 anchorFrom{0.5f};
  glm::vec2 anchorTo{0.5f};
  glm::vec2 origin{0.5f};
  glm::vec2 size{100.0f};

  glm::vec2 position() const { return position_; }
  void setPosition(glm::vec2 p) { position_ = p; }

  // The box inside `parent`.
  UiBox resolve(const UiBox& parent) const;
  // The box inside the nearest ancestor's AnchoredRect, and so on up to `screen`.
  UiBox resolveInTree(const UiBox& screen) const;

  std::unique_ptr<Component> cloneForCopy() const override;
  const char* typeName() const override { return "AnchoredRect"; }

 private:
  glm::vec2 position_{0.0f};
};

}  // namespace orbitone
