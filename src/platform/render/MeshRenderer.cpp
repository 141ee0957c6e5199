/*
 * Clones a mesh renderer: a fresh one takes over the drawable settings, mesh and material.
 */
#include "platform/render/MeshRenderer.h"

namespace orbitone {

std::unique_ptr<Component> MeshRenderer::cloneForCopy() const {
  auto copy = std::make_unique<MeshRenderer>();
  copyDrawableSettingsTo(*copy);
  copy->mesh_ = mesh_;
  copy->material_ = material_;
  return copy;
}

}  // namespace orbitone
