/*
 * Reuses the Tweens already attached to a runtime, otherwise adds a component that owns one.
 */
#include "platform/tween/TweenDriver.h"

#include "platform/core/Runtime.h"

namespace orbitone {

Tweens& TweenDriver::ensure(Runtime& runtime) {
  if (Tweens* tweens = Tweens::find(runtime)) return *tweens;
  return *runtime.createObject("Tweens")->add<TweenDriver>()->tweens();
}

}  // namespace orbitone
