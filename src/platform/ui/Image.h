#pragma once
// An image of the widget model: a picture (known by name) and a tint.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"

namespace orbitone {

// Pictures are referenced by name; the presenter maps names to textures or glyphs.
struct Sprite {
  std::string name;
  bool operator==(const Sprite&) const = default;
  bool empty() const { return name.empty(); }
};

class Image : public Component {
 public:
  Image() = default;
  explicit Image(Sprite sprite) : sprite_(std::move(sprite)) {}
  const Sprite& sprite() const { return sprite_; }
  void setSprite(Sprite s) { sprite_ = std::move(s); }
  glm::vec4 color() const { return color_; }
  void setColor(glm::vec4 c) { color_ = c; }
  std::unique_ptr<Component> cloneForCopy() const override {
    auto i = std::make_unique<Image>(sprite_);
    i->color_ = color_;
    return i;
  }
  const char* typeName() const override { return "Image"; }

 private:
  Sprite sprite_;
  glm::vec4 color_{1.0f};
};

}  // namespace orbitone
