/*
 * Clones a mesh drawable so that the copy shares the original's mesh and material.
 */
#include "platform/render/MeshDrawable.h"

namespace orbitone {

std::unique_ptr<Component> MeshDrawable::cloneForCopy() const {
  auto copy = std::make_unique<MeshDrawable>();
  copyDrawableSettingsTo(*copy);
  copy->mesh_ = mesh_;
  copy->material_ = material_;
  return copy;
}

}  // namespace orbitone
