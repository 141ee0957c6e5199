#pragma once
// Chooses which visual set shows: the Koch box, the Koch lines with their trails, the tangent
// circles, the rays, or nothing. Each choice turns the chosen set and its preset panel on and
// every other set and panel off. It also shows and hides the set-choice panel and its own
// control panel. It keeps no record of the choice: the visible set is whichever object is on.
#include "platform/core/Component.h"

namespace orbitone {

class Camera;
class SceneObject;

class SpectrumManager : public Component {
 public:
  const char* typeName() const override { return "SpectrumManager"; }

  Camera* KotchBoxCamera = nullptr;
  Camera* FractoCamera = nullptr;
  Camera* CircleCamera = nullptr;
  SceneObject* kotchBox = nullptr;
  SceneObject* kotchLines = nullptr;
  SceneObject* circles = nullptr;
  SceneObject* Rays = nullptr;
  SceneObject* specChangeCanvas = nullptr;
  SceneObject* trailPreset = nullptr;
  SceneObject* circlePreset = nullptr;
  SceneObject* AtomicPreset = nullptr;
  SceneObject* BoxPreset = nullptr;
  SceneObject* rayPreset = nullptr;
  Component* anim = nullptr;  // the panel's animation controller; no operation uses it
  SceneObject* specButton = nullptr;

  void ShowKotchBox();
  void ShowLines();
  void Circles();
  void ShowRay();
  void IceL();
  void HideSpectrums();
  void showSpecs();
  void HideSpectrumControl();
  void ShowSPectrumControl();

 protected:
  void onSetUp() override;

 private:
  // Writes the nine set and panel objects, always in the same order.
  void showSets(bool rays, bool box, bool lines, bool circleSet);

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    s.watchField("KotchBoxCamera", KotchBoxCamera)
        .watchField("FractoCamera", FractoCamera)
        .watchField("CircleCamera", CircleCamera)
        .watchField("kotchBox", kotchBox)
        .watchField("kotchLines", kotchLines)
        .watchField("circles", circles)
        .watchField("Rays", Rays)
        .watchField("specChangeCanvas", specChangeCanvas)
        .watchField("trailPreset", trailPreset)
        .watchField("circlePreset", circlePreset)
        .watchField("AtomicPreset", AtomicPreset)
        .watchField("BoxPreset", BoxPreset)
        .watchField("rayPreset", rayPreset)
        .watchField("anim", anim)
        .watchField("specButton", specButton);
  }
};

}  // namespace orbitone
