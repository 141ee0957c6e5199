/*
 * Turns the object by an amount scaled with frame time and buffered amplitude.
 */
#include "visuals/RotateCam.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "visuals/RotateAround.h"

namespace orbitone {

void RotateCam::onFrame() {
  if (_audioPeer == nullptr) return;
  // An object without children has nothing to aim, but it still turns below.
  if (object().childCount() > 0) object().child(0)->lookAt(object().position());
  const float turn =
      static_cast<float>(runtime().clock().deltaTime()) * _audioPeer->_AmplitudeBuffer;
  turnByEuler(object(), _rotateAxis * _rotateSpeed * turn);
}

}  // namespace orbitone
