/*
 * Scales a rotation per axis by frame time and buffered band levels, then applies it through
 * turnByEuler, a free function that RotateCam uses too.
 */
#include "visuals/RotateAround.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace orbitone {

void turnByEuler(SceneObject& object, glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat turn = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                         glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Multiplying on the right turns the object about its own axes; with the factors swapped it
  // would turn about its parent's axes.
  object.setLocalRotation(object.localRotation() * turn);
}

void RotateAround::onFrame() {
  if (_audioPeer == nullptr) return;
  const float dt = static_cast<float>(runtime().clock().deltaTime());
  const auto& B = _audioPeer->_audioBandBuffer;
  _rotateResultx = _rotateAxis.x * _rotateSpeed.x * dt * B[1];
  _rotateResulty = _rotateAxis.y * _rotateSpeed.y * dt * B[1];
  _rotateResultz = _rotateAxis.z * _rotateSpeed.z * dt * B[5];
  const glm::vec3 turn{_rotateResultx, _rotateResulty, _rotateResultz};
  turnByEuler(object(), _left ? turn : -turn);
}

}  // namespace orbitone
