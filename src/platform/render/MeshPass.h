#pragma once
// Draws a frame's mesh renderers for a camera, one call per mesh renderer, opaque and
// depth-written so the ribbons drawn afterwards sit correctly in front of or behind them.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/render/ShaderProgram.h"

namespace orbitone {

class MeshDrawable;

class MeshPass {
 public:
  MeshPass();

  void clear() { renderers_.clear(); }
  void add(MeshDrawable& renderer) { renderers_.push_back(&renderer); }
  std::size_t count() const { return renderers_.size(); }
  // Returns the number of draw calls made.
  int draw(const glm::mat4& view, const glm::mat4& projection, std::uint32_t layerMask);

 private:
  std::vector<MeshDrawable*> renderers_;  // reused every frame
  ShaderProgram program_;
  int model_ = -1;
  int view_ = -1;
  int projection_ = -1;
  int color_ = -1;
  int emission_ = -1;
};

}  // namespace orbitone
