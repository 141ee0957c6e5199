#pragma once
// A text label of the widget model.
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace orbitone {

class Label : public Component {
 public:
  Label() = default;
  explicit Label(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  // Written in place, so a label set to the same text every frame keeps its buffer.
  void setText(std::string_view text) {
    if (text != text_) text_.assign(text);
  }
  std::unique_ptr<Component> cloneForCopy() const override {
    return std::make_unique<Label>(text_);
  }
  const char* typeName() const override { return "Label"; }

 private:
  std::string text_;
};

}  // namespace orbitone
