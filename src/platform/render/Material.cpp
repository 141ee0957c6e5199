/*
 * Keeps a material's named colours and keywords in small flat lists and derives from them the two
 * values shading needs, a multiplier and an added glow. Lookups are linear and match names
 * exactly, and both lists hold a name at most once because the setters check before they append.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace orbitone {

void Material::setColor(const std::string& property, glm::vec4 color) {
  for (auto& entry : colors_) {
    if (entry.name == property) {
      entry.value = color;
      return;
    }
  }
  colors_.push_back({property, color});
}

glm::vec4 Material::getColor(const std::string& property) const {
  for (const auto& entry : colors_)
    if (entry.name == property) return entry.value;
  // Black here means that switching the keyword on without setting a colour adds no light.
  if (property == kEmissionColor) return glm::vec4(0, 0, 0, 1);
  return glm::vec4(1.0f);
}

bool Material::hasColor(const std::string& property) const {
  return std::any_of(colors_.begin(), colors_.end(),
                     [&](const NamedColor& entry) { return entry.name == property; });
}

void Material::enableKeyword(const std::string& keyword) {
  if (!isKeywordEnabled(keyword)) keywords_.push_back(keyword);
}

void Material::disableKeyword(const std::string& keyword) {
  keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
}

bool Material::isKeywordEnabled(const std::string& keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

glm::vec4 Material::baseColor() const {
  // Multiplied per component, alpha included; an unset factor is white and so leaves the other
  // unchanged.
  return getColor(kColor) * getColor(kTintColor);
}

glm::vec4 Material::emission() const {
  if (!isKeywordEnabled(kEmissionKeyword)) return glm::vec4(0.0f);
  glm::vec4 e = getColor(kEmissionColor);
  return glm::vec4(e.r, e.g, e.b, 0.0f);  // light adds colour; it does not make a stroke opaque
}

}  // namespace orbitone
