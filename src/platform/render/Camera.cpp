/*
 * Turns a camera's settings and its object's position and rotation into view and projection
 * matrices, and world points into pixels. The perspective projection first asks fieldOfViewFor how
 * wide the picture's aspect needs the view to be. Nothing is cached, so a moved object or changed
 * setting shows in the next call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"

namespace orbitone {

glm::mat4 Camera::viewMatrix() const {
  // The object's frame without its scale: a scaled camera must not stretch the picture.
  glm::mat4 rotation = glm::mat4_cast(object().rotation());
  glm::mat4 world = glm::translate(glm::mat4(1.0f), object().position()) * rotation;
  return glm::inverse(world);
}

// Each constraint can only widen the set angle. With 60 degrees set, a horizontal minimum of 60
// and aspect 0.5, tan 30 / 0.5 = 1.155 gives about 98 degrees.
float Camera::fieldOfViewFor(float aspect) const {
  if (aspect <= 0.0f) return fieldOfView_;
  // The vertical view that holds a horizontal half-angle whose tangent is `halfWide`.
  auto verticalFor = [aspect](float halfWide) {
    return glm::degrees(2.0f * std::atan(halfWide / aspect));
  };
  float degrees = fieldOfView_;
  if (minHorizontalFov_ > 0.0f)
    degrees = std::max(
        degrees, verticalFor(std::tan(glm::radians(std::min(minHorizontalFov_, 179.0f)) * 0.5f)));
  if (fitRadius_ > 0.0f) {
    const float distance = glm::length(fitCentre_ - object().position());
    // From inside the sphere the ratio below would exceed 1, where asin has no value, so the fit
    // is skipped.
    if (distance > fitRadius_) {
      const float half = std::asin(fitRadius_ / distance);
      degrees = std::max({degrees, glm::degrees(2.0f * half), verticalFor(std::tan(half))});
    }
  }
  return std::min(degrees, 179.0f);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  if (aspect <= 0.0f) aspect = 1.0f;
  if (orthographic_) {
    float h = orthoHalfHeight_;
    float w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, near_, far_);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfViewFor(aspect)), aspect, near_, far_);
}

glm::vec3 Camera::worldToPixel(glm::vec3 world, int width, int height) const {
  glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = projectionMatrix(height > 0 ? float(width) / float(height) : 1.0f) * view;
  // Under perspective w is the view depth: a point level with the eye has no pixel, and dividing
  // would give infinities.
  if (clip.w == 0.0f) return glm::vec3(0.0f, 0.0f, view.z);
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return glm::vec3((ndc.x * 0.5f + 0.5f) * float(width), (0.5f - ndc.y * 0.5f) * float(height),
                   view.z);
}

// A setting added to Camera must be copied here too, or clones keep its default.
std::unique_ptr<Component> Camera::cloneForCopy() const {
  auto copy = std::make_unique<Camera>();
  copy->fieldOfView_ = fieldOfView_;
  copy->minHorizontalFov_ = minHorizontalFov_;
  copy->fitCentre_ = fitCentre_;
  copy->fitRadius_ = fitRadius_;
  copy->near_ = near_;
  copy->far_ = far_;
  copy->orthographic_ = orthographic_;
  copy->orthoHalfHeight_ = orthoHalfHeight_;
  copy->clearColor_ = clearColor_;
  copy->clearMode_ = clearMode_;
  copy->depth_ = depth_;
  copy->layerMask_ = layerMask_;
  return copy;
}

}  // namespace orbitone
