#pragma once
// A clickable button of the widget model: interactable flag and click handlers.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace orbitone {

class Button : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  void addClickHandler(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  void clearClickHandlers() { handlers_.clear(); }
  std::size_t clickHandlerCount() const { return handlers_.size(); }
  // A user's click: ignored when not interactable or hidden.
  bool click() {
    if (!interactable_ || !isLive()) return false;
    auto copy = handlers_;  // a handler may add or clear handlers
    for (auto& h : copy) h();
    return true;
  }
  std::unique_ptr<Component> cloneForCopy() const override {
    auto b = std::make_unique<Button>();
    b->interactable_ = interactable_;
    return b;
  }
  const char* typeName() const override { return "Button"; }

 private:
  bool interactable_ = true;
  std::vector<std::function<void()>> handlers_;
};

}  // namespace orbitone
