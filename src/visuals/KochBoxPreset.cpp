/*
 * Applies a preset by setting the state of each part that is present.
 */
#include "visuals/KochBoxPreset.h"

#include "platform/core/SceneObject.h"
#include "visuals/RotateCam.h"
#include "visuals/SpheresOnAmplitude.h"

namespace orbitone {

void KochBoxPreset::ChangeBoxPreset(int preset) {
  // Rejected before any change, so preset() keeps the last valid number.
  if (preset < 1 || preset > 3) return;
  preset_ = preset;
  if (_faces) _faces->setActive(preset != 3);
  if (_trails) _trails->setActive(preset != 1);
  if (_corners)
    _corners->state = preset == 1 ? SpheresOnAmplitude::Off : SpheresOnAmplitude::OnAmplitude;
  // Derived from the stored base speed, so repeating preset 3 does not double again.
  if (_tumble) _tumble->_rotateSpeed = preset == 3 ? _tumbleSpeed * 2.0f : _tumbleSpeed;
}

}  // namespace orbitone
