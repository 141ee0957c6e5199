#include "spatial/EnableOrD.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"
#include "player/Script.h"
#include "spatial/Sorround.h"

namespace orbitone {

void EnableOrD::onSetUp() {
  if (enable3d) enable3d->setActive(false);
}

bool EnableOrD::is3dOn() const {
  return !(enable3d && enable3d->ownActive());
}

void EnableOrD::Enable3d() {
  apply(!is3dOn(), settings_.orbitSpeedWith3d);
}

void EnableOrD::apply(bool on, float orbitSpeedWhenOn) {
  if (enable3d) enable3d->setActive(!on);
  if (disable3d) disable3d->setActive(on);
  const float spread = on ? settings_.spreadWith3d : settings_.spreadWithout3d;
  if (manager && manager->audioPlayer) manager->audioPlayer->setSpread(spread);
  // Through the ordinary setter, so the slider's own handlers run as if the user moved it.
  if (slider) slider->setValue(spread);
  if (rotater) rotater->speed = on ? orbitSpeedWhenOn : 0.0f;
}

}  // namespace orbitone
