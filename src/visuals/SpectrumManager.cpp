/*
 * Switches groups of optional objects on and off. The methods that choose a set go through
 * showSets, which writes the full state each time, so the result does not depend on the previous
 * choice. Set-up only turns the lines on and leaves the rest as they were.
 */
#include "visuals/SpectrumManager.h"

#include "platform/core/SceneObject.h"

namespace orbitone {

namespace {
void show(SceneObject* object, bool on) {
  if (object) object->setActive(on);
}
}  // namespace

void SpectrumManager::onSetUp() {
  show(kotchLines, true);
}

void SpectrumManager::showSets(bool rays, bool box, bool lines, bool circleSet) {
  show(Rays, rays);
  show(rayPreset, rays);
  show(kotchBox, box);
  show(kotchLines, lines);
  show(circles, circleSet);
  show(trailPreset, lines);
  show(BoxPreset, box);
  // No choice turns this panel on; each one switches it off.
  show(AtomicPreset, false);
  show(circlePreset, circleSet);
}

void SpectrumManager::ShowKotchBox() {
  showSets(false, true, false, false);
}

void SpectrumManager::ShowLines() {
  showSets(false, false, true, false);
}

void SpectrumManager::Circles() {
  showSets(false, false, false, true);
}

void SpectrumManager::ShowRay() {
  showSets(true, false, false, false);
}

void SpectrumManager::IceL() {
  // Hides all nine objects.
  showSets(false, false, false, false);
}

void SpectrumManager::HideSpectrums() {
  show(specChangeCanvas, false);
}

void SpectrumManager::showSpecs() {
  show(specChangeCanvas, true);
}

void SpectrumManager::HideSpectrumControl() {
  object().setActive(false);
  show(specButton, true);
}

void SpectrumManager::ShowSPectrumControl() {
  object().setActive(true);
  show(specButton, false);
}

}  // namespace orbitone
