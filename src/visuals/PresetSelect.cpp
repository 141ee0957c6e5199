/*
 * Turns on the object in the chosen slot, counted from 1, and turns off the rest, skipping null
 * slots.
 */
#include "visuals/PresetSelect.h"

#include "platform/core/SceneObject.h"

namespace orbitone {

void PresetSelect::ChangeTanCircles(int scale) {
  if (scale < 1 || scale > static_cast<int>(_preset.size())) return;
  for (std::size_t i = 0; i < _preset.size(); ++i)
    if (_preset[i]) _preset[i]->setActive(static_cast<int>(i) + 1 == scale);
}

}  // namespace orbitone
