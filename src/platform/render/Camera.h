#pragma once
// A camera component: it looks along its object's +Z with +Y up (left-handed screen: +X right).
// Enabled cameras on active objects are drawn in ascending depth; each draws the drawables whose
// layer bit is in its culling mask.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace orbitone {

class Camera : public Component {
 public:
  enum class ClearMode { Color, DepthOnly, Nothing };
  static constexpr std::uint32_t kEverything = 0xffffffffu;

  Camera() { countAsDrawn(); }

  // Vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
  // The narrowest horizontal view, in degrees: on a tall picture (portrait) the vertical view
  // widens until this much fits across, so what is framed for landscape is not cut at the
  // sides. 0 (the default) leaves the vertical field of view alone.
  float minHorizontalFieldOfView() const { return minHorizontalFov_; }
  void setMinHorizontalFieldOfView(float degrees) { minHorizontalFov_ = degrees; }
  // A sphere (world centre and radius) kept wholly in the picture at every aspect: the view
  // widens, never narrows, until the sphere fits both ways from where the camera stands. A
  // radius of 0 (the default) fits nothing.
  void setFitSphere(glm::vec3 centre, float radius) {
    fitCentre_ = centre;
    fitRadius_ = radius;
  }
  float fitRadius() const { return fitRadius_; }
  // The vertical field of view used for a picture of this aspect (width / height).
  float fieldOfViewFor(float aspect) const;
  float nearClip() const { return near_; }
  float farClip() const { return far_; }
  void setClipPlanes(float nearPlane, float farPlane) {
    near_ = nearPlane;
    far_ = farPlane;
  }
  bool orthographic() const { return orthographic_; }
  // Half the view's height in world units when orthographic.
  float orthoHalfHeight() const { return orthoHalfHeight_; }
  void setOrthographic(bool orthographic, float halfHeight = 5.0f) {
    orthographic_ = orthographic;
    orthoHalfHeight_ = halfHeight;
  }

  glm::vec4 clearColor() const { return clearColor_; }
  void setClearColor(glm::vec4 color) { clearColor_ = color; }
  ClearMode clearMode() const { return clearMode_; }
  void setClearMode(ClearMode mode) { clearMode_ = mode; }

  float depth() const { return depth_; }
  void setDepth(float depth) { depth_ = depth; }

  std::uint32_t layerMask() const { return layerMask_; }
  void setLayerMask(std::uint32_t mask) { layerMask_ = mask; }
  void setDrawnLayers(std::uint32_t mask) { setLayerMask(mask); }
  bool drawsLayer(int layer) const {
    return layer >= 0 && layer < 32 && (layerMask_ >> static_cast<unsigned>(layer)) & 1u;
  }

  // World to view (left-handed: the camera looks down +Z in view space).
  glm::mat4 viewMatrix() const;
  // View to clip for a target of the given aspect (width / height); GL depth range -1..1.
  glm::mat4 projectionMatrix(float aspect) const;
  // Pixel position (x right, y down from the top left) of a world point in a w x h image.
  // z is the view depth; negative behind the camera.
  glm::vec3 worldToPixel(glm::vec3 world, int width, int height) const;

  std::unique_ptr<Component> cloneForCopy() const override;
  const char* typeName() const override { return "Camera"; }

 private:
  float fieldOfView_ = 60.0f;
  float minHorizontalFov_ = 0.0f;
  glm::vec3 fitCentre_{0.0f};
  float fitRadius_ = 0.0f;
  float near_ = 0.1f;
  float far_ = 1000.0f;
  bool orthographic_ = false;
  float orthoHalfHeight_ = 5.0f;
  glm::vec4 clearColor_{0.0f, 0.0f, 0.0f, 1.0f};
  ClearMode clearMode_ = ClearMode::Color;
  float depth_ = 0.0f;
  std::uint32_t layerMask_ = kEverything;
};

}  // namespace orbitone
