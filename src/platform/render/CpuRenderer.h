#pragma once
// Draws the screen without a GPU, for recordings and renders: the same cameras, ribbons (line and
// trail strokes) and meshes the GL renderer draws, with the same coverage, blending, glow and tone
// map, into float colour planes kept in 16x16 tiles. Only tiles something was drawn on are
// cleared, bright-passed and read; the glow chain's first level is at a quarter of the size; the
// composite writes the encoder's YUV 4:2:0 planes (or RGBA) in one pass. Bands of rows are shared
// between worker threads. Buffers only grow: a steady frame allocates nothing.
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/BloomPass.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/Renderer.h"
#include "platform/render/RibbonGeometry.h"
#include "platform/render/YuvPlanes.h"

namespace orbitone {

class BandWorkers;
class Camera;
class MeshDrawable;
class Runtime;
class SceneObject;
struct CpuKernels;

class CpuRenderer {
 public:
  // `threads` counts the calling thread; 0: one per usable CPU (at most 8).
  explicit CpuRenderer(int threads = 0);
  ~CpuRenderer();
  CpuRenderer(const CpuRenderer&) = delete;
  CpuRenderer& operator=(const CpuRenderer&) = delete;

  BloomSettings& bloom() { return bloom_; }
  int threads() const;
  // "avx2" or "sse2": the pixel loops in use.
  const char* simdName() const;

  // Draws every enabled camera of the screen (ascending depth), or just these, at width x height.
  void renderCameras(Runtime& runtime, int width, int height);
  void renderCameras(std::span<Camera* const> cameras, int width, int height);

  // The last drawn frame, glow added and tone-mapped. The planes' size must be the frame's.
  void writeYuv(const YuvPlanes& out);
  // RGBA8, rows top first, as the GL renderer's read-back gives them.
  void writeRgba(std::vector<std::uint8_t>& out);
  // Renders what `camera` sees and writes it as a PNG. False on failure.
  bool writePng(const std::string& path, Camera& camera, int width, int height);

  const RenderStats& lastStats() const { return stats_; }

  // Moves the picture's centre by this much of the frame in clip space, as a window's layout
  // does when panels cover part of it.
  void setCentreShift(glm::vec2 shift) { centreShift_ = shift; }
  // With this on, a frame whose cameras and drawables are exactly those of the frame drawn
  // last is not drawn again: `redrawn()` is false and the last frame's picture stays, to be
  // read again. For a window that draws only when something changes.
  void setSkipUnchanged(bool on) { skipUnchanged_ = on; }
  bool redrawn() const { return redrawn_; }

 private:
  struct ScreenVertex;
  struct MeshVertex;
  struct MeshItem;
  struct CameraPass;
  struct Level;
  struct Scratch;

  void collect(SceneObject& object);
  void resize(int width, int height);
  void prepareCamera(Camera& camera, CameraPass& pass);
  void drawBand(int band);
  void drawRibbons(const CameraPass& pass, int y0, int y1, const float* background);
  void drawMeshes(const CameraPass& pass, int y0, int y1, const float* background);
  void makeTileLive(int tx, int ty, const float* background);
  void makeTilesLive(float minX, float minY, float maxX, float maxY, int y0, int y1,
                     const float* background);
  void brightSamples(int band);
  void brightPass(int band, int worker);
  void blurGlow();
  void blurGlowChannel(int channel, Scratch& scratch);
  void compositeBand(int band, int worker, const YuvPlanes* yuv, std::uint8_t* rgba);
  void markQuietTiles(int band, Scratch& scratch);
  void compositeRgba(int band, Scratch& scratch, std::uint8_t* rgba);
  void compositeYuv(int band, Scratch& scratch, const YuvPlanes& out);
  void quarterGlowRows(int y, Scratch& scratch);
  void toneMappedBackground(float tone[3]) const;
  void glowRow(int quarterRow, Scratch& scratch, int slot);

  std::unique_ptr<BandWorkers> workers_;
  const CpuKernels* kernels_;
  BloomSettings bloom_;
  RenderStats stats_;

  int width_ = 0;
  int height_ = 0;
  int tilesX_ = 0;
  int tilesY_ = 0;
  int stride_ = 0;  // floats per row of the planes: tilesX_ * 16
  int bandTileRows_ = 1;
  int bands_ = 0;
  std::vector<float> red_, green_, blue_, depth_;
  std::vector<std::uint8_t> live_;       // per tile: colour written this frame
  std::vector<std::uint8_t> depthLive_;  // per tile: depth written since the last depth clear
  std::vector<std::uint8_t> quiet_;      // per tile: shows the background alone (composite)
  std::vector<float> brightHalf_[3];     // bright part at half size, valid on live tiles
  int halfStride_ = 0;
  float background_[3] = {0, 0, 0};  // what tiles nothing was drawn on show at the end
  bool glowDrawn_ = false;

  RibbonGeometry ribbons_;
  MeshInstanceList meshes_;
  std::vector<Camera*> cameras_;
  std::vector<CameraPass> passes_;
  int passCount_ = 0;

  // The glow chain: level 0 at a quarter of the frame, each next one half the last.
  std::vector<Level> levels_;
  int levelCount_ = 0;
  std::vector<int> glowColumn_;  // per frame column: the level-0 column left of its centre
  std::vector<float> glowColumnBlend_;
  std::vector<float> glowMost_;   // per level-0 pixel: its brightest channel
  std::vector<Scratch> scratch_;  // one per worker
  std::vector<std::uint8_t> snapshot_;

  glm::vec2 centreShift_{0.0f};
  bool skipUnchanged_ = false;
  bool redrawn_ = false;
  bool signatureDrawn_ = false;  // the planes hold the frame of drawnSignature_
  std::uint64_t drawnSignature_ = 0;
};

}  // namespace orbitone
