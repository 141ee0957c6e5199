#pragma once
// Draws a frame's mesh renderers for a camera, opaque (a colour's alpha is ignored, as the
// visuals scale whole colours, alpha included, to dim them) and depth-written so the ribbons drawn
// afterwards sit correctly in front of or behind them. Renderers that share a mesh and a layer
// are drawn in one instanced call (a ring of 64 circles is one call).
#include <cstdint>
#include <glm/mat4x4.hpp>

#include "platform/render/MeshInstances.h"
#include "platform/render/ShaderProgram.h"

namespace orbitone {

class MeshDrawable;

class MeshPass {
 public:
  MeshPass();
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  void clear() { instances_.clear(); }
  void add(MeshDrawable& renderer) { instances_.add(renderer); }
  std::size_t count() const { return instances_.drawableCount(); }
  // Builds the instance arrays and sends them to the GPU; call once after the last add.
  void upload();
  // Returns the number of draw calls made.
  int draw(const glm::mat4& view, const glm::mat4& projection, std::uint32_t layerMask);

  const MeshInstanceList& instances() const { return instances_; }

 private:
  MeshInstanceList instances_;
  ShaderProgram program_;
  int view_ = -1;
  int projection_ = -1;
  unsigned instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;  // bytes
};

}  // namespace orbitone
