#pragma once
// The vertices and triangles of a frame's ribbons (line and trail strokes), built on the CPU and
// shared by both renderers: the GL batch uploads them and widens them in its vertex shader, the
// CPU renderer widens and rasterises the same arrays, so the two cannot disagree about shape,
// colour or width. Arrays only grow; a steady frame allocates nothing.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace orbitone {

class Stroke;

struct StrokeVertex {
  float position[3];
  float tangent[3];
  float color[4];
  float side;       // -1 or +1: which edge of the ribbon
  float halfWidth;  // world units, miter included
};

class RibbonGeometry {
 public:
  // One stroke's triangles: indices [firstIndex, firstIndex + indexCount).
  struct Run {
    std::uint32_t layerBit;
    std::uint32_t firstIndex;
    std::uint32_t indexCount;
  };

  void clear();
  void add(const Stroke& stroke);

  const std::vector<StrokeVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<Run>& runs() const { return runs_; }

 private:
  std::vector<StrokeVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Run> runs_;
  // Scratch for the stroke being added: its points in world space and the length up to each.
  std::vector<glm::vec3> world_;
  std::vector<float> arcLength_;
};

}  // namespace orbitone
