/*
 * Declares a component whose settings are public fields, while the lists it works with stay
 * private. C++ callers see the materials and lit colours as const references, and the control
 * surface additionally watches the private lists by name. Set-up and the frame step are protected
 * overrides, so they run through the base class rather than by direct call.
 */
#pragma once
// A group of spheres (the children of its object) that light up in their own gradient colours
// when their band of the 8 buffered bands passes a threshold.
#include <glm/vec4.hpp>
#include <vector>

#include "analysis/AudioPeer.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"

namespace orbitone {

class SceneObject;

class SpheresOnAmplitude : public Component {
 public:
  enum _state : int { Off = 0, OnAmplitude = 1 };

  const char* typeName() const override { return "SpheresOnAmplitude"; }

  AudioPeer* _audioPeer = nullptr;
  // Public and Off by default, so another component can switch it by plain assignment.
  _state state = Off;

 private:
  std::vector<SceneObject*> _sphereTransform;
  std::vector<MaterialRef> _sphereMat;
  int _sphereCount = 0;

 public:
  MaterialRef _material;
  glm::vec4 _colorOff{0.0f};
  Gradient _colorGradient;

 private:
  std::vector<glm::vec4> _colorOn;

 public:
  float _emissionMultiplier = 0.0f;

 private:
  // A bool vector packs its elements into bits, so an element cannot be bound to a bool reference.
  std::vector<bool> _sphereState;
  std::vector<int> _sphereList;

 public:
  float _threshold = 0.0f;

  // Both accessors return the live lists, not copies: a caller's iterators or element references
  // end when the list reallocates.
  const std::vector<MaterialRef>& sphereMaterials() const { return _sphereMat; }
  const std::vector<glm::vec4>& litColors() const { return _colorOn; }

 protected:
  void onSetUp() override;
  void onFrame() override;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("_audioPeer", _audioPeer)
        .watchField("state", state)
        .watchField("_sphereTransform", _sphereTransform)
        .watchField("_sphereMat", _sphereMat)
        .watchField("_sphereCount", _sphereCount)
        .watchField("_material", _material)
        .watchField("_colorOff", _colorOff)
        .watchField("_colorGradient", _colorGradient)
        .watchField("_colorOn", _colorOn)
        .watchField("_emissionMultiplier", _emissionMultiplier)
        .watchField("_sphereState", _sphereState)
        .watchField("_sphereList", _sphereList)
        .watchField("_threshold", _threshold);
  }
};

}  // namespace orbitone
