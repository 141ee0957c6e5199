#pragma once
// A debugging aid that moves its object within its parent's children, which sets the drawing
// order of user-interface objects (later children are drawn on top). While it is live the
// window draws its two immediate-mode buttons at the top left and calls AddIndexNumber and
// MinusIndexNumber when they are pressed.
#include <cstdint>

#include "platform/core/Component.h"

namespace orbitone {

class TransformGetSiblingIndex : public Component {
 public:
  static constexpr const char* kAddCaption = "Add Index Number";
  static constexpr const char* kMinusCaption = "Minus Index Number";

  // The immediate-mode buttons: change the counter, then move the object to it.
  void AddIndexNumber();
  void MinusIndexNumber();
  // Bound to buttons: the counter only; the object moves at the next immediate-mode press.
  void IncreaseRankList() { addToCounter(); }
  void IncreaseRankSet() { addToCounter(); }

  const char* typeName() const override { return "TransformGetSiblingIndex"; }

  std::int32_t m_IndexNumber = 0;

 protected:
  void onLoad() override;

 private:
  void addToCounter();
  void moveAndLog();

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.addOperation("AddIndexNumber", [this] { AddIndexNumber(); });
    s.addOperation("MinusIndexNumber", [this] { MinusIndexNumber(); });
    s.addOperation("IncreaseRankList", [this] { IncreaseRankList(); });
    s.addOperation("IncreaseRankSet", [this] { IncreaseRankSet(); });
    s.watchField("m_IndexNumber", m_IndexNumber);
  }
};

}  // namespace orbitone
