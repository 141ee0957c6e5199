#pragma once
// Turns a frame's strokes (lines and trails) into one vertex/index buffer and draws it for a camera
// as camera-facing ribbons. The ribbons are widened in the vertex shader, so one batch serves every
// camera of the frame. The CPU arrays and the GL buffers only grow; nothing is allocated once
// they have reached a frame's size.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/RibbonGeometry.h"
#include "platform/render/ShaderProgram.h"

namespace orbitone {

class StrokeBatch {
 public:
  StrokeBatch();
  ~StrokeBatch();
  StrokeBatch(const StrokeBatch&) = delete;
  StrokeBatch& operator=(const StrokeBatch&) = delete;

  void clear() { geometry_.clear(); }
  void add(const Stroke& stroke) { geometry_.add(stroke); }
  // Sends the arrays to the GPU; call once after the last add of the frame.
  void upload();

  struct View {
    glm::mat4 view;
    glm::mat4 projection;
    float viewportWidth;
    float viewportHeight;
    bool orthographic;
    std::uint32_t layerMask;
  };
  // Draws the strokes whose layer is in the mask, consecutive ones in one call. Returns the
  // number of draw calls made.
  int draw(const View& view);

  std::size_t strokeCount() const { return geometry_.runs().size(); }
  std::size_t vertexCount() const { return geometry_.vertices().size(); }
  const RibbonGeometry& geometry() const { return geometry_; }

 private:
  RibbonGeometry geometry_;

  ShaderProgram program_;
  int viewLocation_ = -1;
  int projectionLocation_ = -1;
  int viewportLocation_ = -1;
  int orthographicLocation_ = -1;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
  std::size_t vboCapacity_ = 0;  // bytes
  std::size_t iboCapacity_ = 0;  // bytes
};

}  // namespace orbitone
