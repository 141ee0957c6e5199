#pragma once
// A frame's mesh drawables as instance arrays: the drawables that share a mesh and a layer form
// one run, drawn with one call. Plain CPU data (no GL), so any renderer can read it: each
// instance carries its world matrix, the matrix for its normals, and its material's colours.
// The arrays only grow; once they have reached a frame's size nothing is allocated.
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

namespace orbitone {

class Mesh;
class MeshDrawable;

struct MeshInstance {
  glm::mat4 model;
  glm::mat3 normal;    // inverse transpose of the model's 3x3: keeps normals right under stretch
  glm::vec4 color;     // "_Color" x "_TintColor"
  glm::vec4 emission;  // "_EmissionColor" while "_EMISSION" is on, else black
};

class MeshInstanceList {
 public:
  struct Run {
    Mesh* mesh;
    std::uint32_t layerBit;
    std::uint32_t firstInstance;
    std::uint32_t instanceCount;
  };

  MeshInstanceList();

  void clear();
  // Drawables without a mesh are left out.
  void add(const MeshDrawable& drawable);
  // Groups what was added into runs and fills the instance array; call once after the last add.
  void finish();

  std::size_t drawableCount() const { return drawables_.size(); }
  std::span<const MeshInstance> instances() const { return instances_; }
  std::span<const Run> runs() const { return runs_; }

 private:
  std::vector<const MeshDrawable*> drawables_;
  std::vector<MeshInstance> instances_;
  std::vector<Run> runs_;
};

}  // namespace orbitone
