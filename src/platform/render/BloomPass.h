#pragma once
// Glow and tone mapping: bright parts of the HDR scene (above the threshold) are cut out at half
// size, blurred down a mip chain and back up, added to the scene, and the sum is tone-mapped into
// the target's 8-bit image. Colours up to 0.8 pass the tone map unchanged; brighter ones roll off
// smoothly towards 1, so lit lines keep their colour and only glowing parts saturate.
#include "platform/render/ShaderProgram.h"

namespace orbitone {

class HdrBuffers;

struct BloomSettings {
  bool enabled = true;
  float threshold = 1.0f;  // scene brightness where the glow starts
  float softKnee = 0.1f;   // soft start below the threshold, as a fraction of it
  float intensity = 1.0f;  // how much of the blurred light is added back
  int maxLevels = 6;       // mip levels blurred (more: wider glow)
};

class BloomPass {
 public:
  BloomPass();
  ~BloomPass();
  BloomPass(const BloomPass&) = delete;
  BloomPass& operator=(const BloomPass&) = delete;

  // Reads buffers.sceneColor(); writes the final image into `framebuffer` (width x height).
  void apply(HdrBuffers& buffers, const BloomSettings& settings, unsigned framebuffer, int width,
             int height);

 private:
  void drawFullscreen();

  ShaderProgram prefilter_;
  ShaderProgram downsample_;
  ShaderProgram upsample_;
  ShaderProgram composite_;
  int prefilterThreshold_ = -1;
  int prefilterTexel_ = -1;
  int downsampleTexel_ = -1;
  int upsampleTexel_ = -1;
  int compositeIntensity_ = -1;
  int compositeUseBloom_ = -1;
  unsigned emptyVao_ = 0;
};

}  // namespace orbitone
