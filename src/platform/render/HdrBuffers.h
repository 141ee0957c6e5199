#pragma once
// The float scene buffer (colour + depth) and the bloom mip chain of one render target.
#include <array>

namespace orbitone {

class HdrBuffers {
 public:
  static constexpr int kMaxBloomLevels = 8;

  HdrBuffers() = default;
  ~HdrBuffers();
  HdrBuffers(const HdrBuffers&) = delete;
  HdrBuffers& operator=(const HdrBuffers&) = delete;

  // (Re)creates the buffers when the size changed; cheap otherwise.
  void ensureSize(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  unsigned sceneFramebuffer() const { return sceneFramebuffer_; }
  unsigned sceneColor() const { return sceneColor_; }
  int bloomLevels() const { return bloomLevels_; }
  unsigned bloomFramebuffer(int level) const { return bloomFramebuffers_[level]; }
  unsigned bloomTexture(int level) const { return bloomTextures_[level]; }
  int bloomWidth(int level) const { return bloomSizes_[level][0]; }
  int bloomHeight(int level) const { return bloomSizes_[level][1]; }

 private:
  void release();

  int width_ = 0;
  int height_ = 0;
  unsigned sceneFramebuffer_ = 0;
  unsigned sceneColor_ = 0;
  unsigned sceneDepth_ = 0;
  int bloomLevels_ = 0;
  std::array<unsigned, kMaxBloomLevels> bloomFramebuffers_{};
  std::array<unsigned, kMaxBloomLevels> bloomTextures_{};
  std::array<std::array<int, 2>, kMaxBloomLevels> bloomSizes_{};
};

}  // namespace orbitone
