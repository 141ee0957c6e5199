#pragma once
// Triangle geometry with normals, shared by the mesh renderers that show it. The GPU copy is
// made the first time a camera draws it and kept until the mesh goes.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace orbitone {

class Mesh;
using MeshRef = std::shared_ptr<Mesh>;

class Mesh {
 public:
  struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
  };

  Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // A sphere of radius 0.5 about the origin (its outline; the corners lie just outside).
  static MeshRef sphere(int segments = 24, int rings = 16);
  // A flat disc of radius 0.5 in the x-z plane, facing +Y (both sides drawn).
  static MeshRef disc(int segments = 48);
  // A flat ring in the x-z plane, facing +Y: outer radius 0.5, inner radius 0.5 x `inner`
  // (0..1). A circle drawn as an outline.
  static MeshRef ring(float inner = 0.8f, int segments = 64);
  // A closed cylinder of radius 0.5 standing on the x-z plane, from y = 0 up to y = 1, so a
  // y scale makes it rise from its base.
  static MeshRef cylinder(int segments = 48);
  // A cube of side 1 about the origin.
  static MeshRef cube();

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }

  // Binds the GPU copy (making it on first use). Needs a current GL context.
  void bindForDrawing();

 private:
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
};

}  // namespace orbitone
