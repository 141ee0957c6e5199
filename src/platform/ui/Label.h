#pragma once
// A text label of the widget model.
#include <string>

#include "platform/core/Component.h"

namespace orbitone {

class Label : public Component {
 public:
  Label() = default;
  explicit Label(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  std::unique_ptr<Component> cloneForCopy() const override {
    return std::make_unique<Label>(text_);
  }
  const char* typeName() const override { return "Label"; }

 private:
  std::string text_;
};

}  // namespace orbitone
