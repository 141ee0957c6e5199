/*
 * Lights child objects by band: set-up gives each child a material and a colour from the gradient,
 * and each frame child i glows with buffered band i or shows _colorOff. The lists made at set-up
 * share the child index, so children added later are not lit until it runs again.
 */
#include "visuals/SpheresOnAmplitude.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshDrawable.h"

namespace orbitone {

namespace {
const std::string kEmissionColor = Material::kEmissionColor;
}  // namespace

void SpheresOnAmplitude::onSetUp() {
  _sphereCount = static_cast<int>(object().childCount());
  const auto n = static_cast<std::size_t>(_sphereCount);
  _sphereTransform.assign(n, nullptr);
  _sphereState.assign(n, false);
  _sphereMat.assign(n, nullptr);
  _colorOn.assign(n, glm::vec4(0.0f));
  _sphereList.clear();
  if (_sphereCount > kCoarseBands)
    logWarning("SpheresOnAmplitude on ", object().path(), ": ", _sphereCount, " spheres, but only ",
               kCoarseBands, " bands light them");
  for (std::size_t i = 0; i < n; ++i) {
    SceneObject* child = object().child(i);
    MaterialRef material = _material ? _material->copy() : Material::create("Sphere");
    // The material is kept even for a child without a MeshDrawable, so the lists stay aligned with
    // the children.
    if (auto* drawable = child->component<MeshDrawable>()) drawable->setMaterial(material);
    _sphereMat[i] = material;
    // One sphere would divide by zero here; it takes the gradient's start.
    const float at = _sphereCount > 1 ? (1.0f / float(_sphereCount - 1)) * float(i) : 0.0f;
    _colorOn[i] = _colorGradient.evaluate(at);
    _sphereTransform[i] = child;
  }
}

void SpheresOnAmplitude::onFrame() {
  if (_audioPeer == nullptr) return;
  for (std::size_t i = 0; i < _sphereMat.size(); ++i) {
    glm::vec4 glow = _colorOff;
    // Tested before the band is read, so spheres beyond the last coarse band stay at _colorOff
    // instead of indexing past the array.
    if (state == OnAmplitude && i < kCoarseBands) {
      const float level = _audioPeer->_audioBandBuffer[i];
      if (level > _threshold) glow = _colorOn[i] * _emissionMultiplier * level;
    }
    _sphereMat[i]->setColor(kEmissionColor, glow);
  }
}

}  // namespace orbitone
