#pragma once
// Surface settings shared by the strokes and meshes that use them. Visuals copy a template
// material per object and then set its colours by name every frame, so copies are cheap and
// independent. Colours are HDR: components above 1 glow through the bloom pass.
//
// How a stroke is shaded: colour = "_Color" x "_TintColor" x its own gradient colour, plus
// "_EmissionColor" while the "_EMISSION" keyword is on. Unset colours read as white, except
// "_EmissionColor", which reads as black.
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace orbitone {

class Material;
using MaterialRef = std::shared_ptr<Material>;

class Material {
 public:
  static constexpr const char* kColor = "_Color";
  static constexpr const char* kEmissionColor = "_EmissionColor";
  static constexpr const char* kTintColor = "_TintColor";
  static constexpr const char* kEmissionKeyword = "_EMISSION";

  explicit Material(std::string name = "Material") : name_(std::move(name)) {}
  static MaterialRef create(std::string name = "Material") {
    return std::make_shared<Material>(std::move(name));
  }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // A new material with the same name, colours and keywords; later changes to either stay apart.
  MaterialRef copy() const { return std::make_shared<Material>(*this); }

  void setColor(const std::string& property, glm::vec4 color);
  // The colour set under `property`, or its default when never set.
  glm::vec4 getColor(const std::string& property) const;
  bool hasColor(const std::string& property) const;

  void enableKeyword(const std::string& keyword);
  void disableKeyword(const std::string& keyword);
  bool isKeywordEnabled(const std::string& keyword) const;

  // What a stroke multiplies its own colour by, and what it adds on top (see the header note).
  glm::vec4 baseColor() const;
  glm::vec4 emission() const;

 private:
  struct NamedColor {
    std::string name;
    glm::vec4 value;
  };

  std::string name_;
  std::vector<NamedColor> colors_;  // a handful per material: a flat list beats a map
  std::vector<std::string> keywords_;
};

}  // namespace orbitone
