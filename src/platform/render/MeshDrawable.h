#pragma once
// Shows a mesh at its object's transform. Shading: the material's colour ("_Color" x
// "_TintColor") lit by a light from the camera, plus "_EmissionColor" while "_EMISSION" is on,
// so a sphere can glow through bloom.
#include "platform/render/Drawable.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace orbitone {

class MeshDrawable : public Drawable {
 public:
  MeshDrawable() = default;

  void setMesh(MeshRef mesh) { mesh_ = std::move(mesh); }
  const MeshRef& mesh() const { return mesh_; }
  void setMaterial(MaterialRef material) { material_ = std::move(material); }
  const MaterialRef& material() const { return material_; }

  std::unique_ptr<Component> cloneForCopy() const override;
  const char* typeName() const override { return "MeshDrawable"; }

 private:
  MeshRef mesh_;
  MaterialRef material_;
};

}  // namespace orbitone
