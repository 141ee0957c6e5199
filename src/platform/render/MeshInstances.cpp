/*
 * Turns the drawables added for a frame into a sorted instance array plus runs that index into it.
 * The order is clear(), then the adds, then finish(), which reads each drawable's transform and
 * material at that moment. Only pointers are kept, so the drawables must stay alive until finish()
 * returns.
 */
#include "platform/render/MeshInstances.h"

#include <algorithm>
#include <cmath>
#include <glm/matrix.hpp>

#include "platform/core/SceneObject.h"
#include "platform/render/MeshDrawable.h"

namespace orbitone {

MeshInstanceList::MeshInstanceList() {
  drawables_.reserve(128);
  instances_.reserve(128);
  runs_.reserve(16);
}

void MeshInstanceList::clear() {
  drawables_.clear();
  instances_.clear();
  runs_.clear();
}

void MeshInstanceList::add(const MeshDrawable& drawable) {
  if (drawable.mesh()) drawables_.push_back(&drawable);
}

void MeshInstanceList::finish() {
  instances_.clear();
  runs_.clear();
  // Meshes are opaque, so their order is free: sorting puts each mesh's instances together.
  std::sort(drawables_.begin(), drawables_.end(), [](const MeshDrawable* a, const MeshDrawable* b) {
    // Address order has no meaning beyond making equal meshes adjacent; the layer then splits each
    // group.
    if (a->mesh().get() != b->mesh().get()) return a->mesh().get() < b->mesh().get();
    return a->layer() < b->layer();
  });
  for (const MeshDrawable* drawable : drawables_) {
    Mesh* mesh = drawable->mesh().get();
    const std::uint32_t layerBit = drawable->layerBit();
    // Three drawables of one mesh on one layer and two on another give runs with first instance 0,
    // count 3 and first instance 3, count 2.
    if (runs_.empty() || runs_.back().mesh != mesh || runs_.back().layerBit != layerBit)
      runs_.push_back({mesh, layerBit, static_cast<std::uint32_t>(instances_.size()), 0});
    // Counted before the instance is pushed; the run's firstInstance was taken from the array size
    // at the same point.
    ++runs_.back().instanceCount;

    const Material* material = drawable->material().get();
    MeshInstance instance;
    instance.model = drawable->object().localToWorld();
    const glm::mat3 linear(instance.model);
    // A mesh scaled flat (a ring circle shrunk to nothing) has no inverse; it covers no pixel.
    instance.normal = std::abs(glm::determinant(linear)) > 1e-12f
                          ? glm::transpose(glm::inverse(linear))
                          : glm::mat3(1.0f);
    instance.color = material ? material->baseColor() : glm::vec4(1.0f);
    instance.emission = material ? material->emission() : glm::vec4(0.0f);
    instances_.push_back(instance);
  }
}

}  // namespace orbitone
