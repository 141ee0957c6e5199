#include "platform/render/CpuRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/BandWorkers.h"
#include "platform/render/Camera.h"
#include "platform/render/CpuKernels.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Stroke.h"

namespace orbitone {

namespace {

constexpr int kTile = 16;
constexpr int kQuarter = 4;  // frame pixels per level-0 glow pixel, each way
constexpr int kMaxLevels = 8;
// The GL chain starts at half size; starting at a quarter drops its finest level, whose
// light goes into the quarter level instead (half again its weight: measured closest).
constexpr float kFinestLevelWeight = 1.5f;
// Glow below this changes no 8-bit value by more than a rounding: a tile nothing was drawn on
// with no more glow than this is the background colour throughout.
constexpr float kQuietGlow = 1.0f / 1024.0f;

float clamp01(float v) {
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Signed double area of (a, b, p): positive on the inner side of a counter-clockwise edge.
float edge(float ax, float ay, float bx, float by, float px, float py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Pixels on an edge shared by two triangles belong to exactly one of them: the edge runs in
// opposite directions in the two, and this test is true for exactly one direction.
bool ownsEdge(float ax, float ay, float bx, float by) {
  const float dx = bx - ax;
  const float dy = by - ay;
  return dy > 0.0f || (dy == 0.0f && dx < 0.0f);
}

// Whether a box holds the centre of any pixel of rows [y0, y1) and columns [0, width): most of a
// small sphere's triangles hold none, and need no tiles made ready for them.
bool holdsPixelCentre(float minX, float minY, float maxX, float maxY, int width, int y0, int y1) {
  const float left = std::max(0.0f, std::ceil(minX - 0.5f));
  const float right = std::min(static_cast<float>(width - 1), std::floor(maxX - 0.5f));
  const float top = std::max(static_cast<float>(y0), std::ceil(minY - 0.5f));
  const float bottom = std::min(static_cast<float>(y1 - 1), std::floor(maxY - 0.5f));
  return left <= right && top <= bottom;
}

// Visits the pixels whose centres lie in the triangle, within rows [y0, y1) and columns
// [0, width), with the barycentric weights of the given vertex order.
template <class Shade>
void rasterTriangle(const float* xs, const float* ys, int width, int y0, int y1, Shade&& shade) {
  float x0 = xs[0], yy0 = ys[0];
  float xa = xs[1], ya = ys[1];
  float xb = xs[2], yb = ys[2];
  float area = edge(x0, yy0, xa, ya, xb, yb);
  bool swapped = false;
  if (area < 0.0f) {
    std::swap(xa, xb);
    std::swap(ya, yb);
    area = -area;
    swapped = true;
  }
  if (!(area > 1e-8f)) return;
  const float minX = std::min({x0, xa, xb});
  const float maxX = std::max({x0, xa, xb});
  const float minY = std::min({yy0, ya, yb});
  const float maxY = std::max({yy0, ya, yb});
  const int px0 = std::max(0, static_cast<int>(std::ceil(minX - 0.5f)));
  const int px1 = std::min(width - 1, static_cast<int>(std::floor(maxX - 0.5f)));
  const int py0 = std::max(y0, static_cast<int>(std::ceil(minY - 0.5f)));
  const int py1 = std::min(y1 - 1, static_cast<int>(std::floor(maxY - 0.5f)));
  if (px0 > px1 || py0 > py1) return;
  const float inv = 1.0f / area;
  // Weight of each vertex: the edge opposite it.
  const bool own0 = ownsEdge(xa, ya, xb, yb);
  const bool own1 = ownsEdge(xb, yb, x0, yy0);
  const bool own2 = ownsEdge(x0, yy0, xa, ya);
  const float step0 = -(yb - ya);
  const float step1 = -(yy0 - yb);
  const float step2 = -(ya - yy0);
  const float steps[3] = {step0, step1, step2};
  const float reciprocals[3] = {step0 != 0.0f ? 1.0f / step0 : 0.0f,
                                step1 != 0.0f ? 1.0f / step1 : 0.0f,
                                step2 != 0.0f ? 1.0f / step2 : 0.0f};
  const float span = static_cast<float>(px1 - px0);
  for (int py = py0; py <= py1; ++py) {
    const float cy = static_cast<float>(py) + 0.5f;
    const float cx = static_cast<float>(px0) + 0.5f;
    const float starts[3] = {edge(xa, ya, xb, yb, cx, cy), edge(xb, yb, x0, yy0, cx, cy),
                             edge(x0, yy0, xa, ya, cx, cy)};
    // The columns each edge leaves inside, a pixel wider each way than exact: a long thin
    // triangle (a ribbon's) covers a sliver of its bounding box, and only that sliver is
    // tested pixel by pixel.
    float from = 0.0f, to = span;
    for (int e = 0; e < 3; ++e) {
      if (steps[e] > 0.0f)
        from = std::max(from, std::floor(-starts[e] * reciprocals[e]) - 1.0f);
      else if (steps[e] < 0.0f)
        to = std::min(to, std::ceil(-starts[e] * reciprocals[e]) + 1.0f);
      else if (starts[e] < 0.0f)
        to = -1.0f;
    }
    if (!(from <= to)) continue;
    const int first = px0 + static_cast<int>(from);
    const int last = px0 + static_cast<int>(to);
    const float skipped = static_cast<float>(first - px0);
    float w0 = starts[0] + step0 * skipped;
    float w1 = starts[1] + step1 * skipped;
    float w2 = starts[2] + step2 * skipped;
    for (int px = first; px <= last; ++px, w0 += step0, w1 += step1, w2 += step2) {
      if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
      if ((w0 == 0.0f && !own0) || (w1 == 0.0f && !own1) || (w2 == 0.0f && !own2)) continue;
      const float l0 = w0 * inv;
      const float l1 = w1 * inv;
      const float l2 = w2 * inv;
      if (swapped)
        shade(px, py, l0, l2, l1);
      else
        shade(px, py, l0, l1, l2);
    }
  }
}

// The bloom's bright pass: what is above the threshold, with a soft knee below it.
struct BrightCut {
  float threshold, kneeStart, kneeScale;
  explicit BrightCut(const BloomSettings& s) {
    const float knee = std::max(s.softKnee * s.threshold, 1e-4f);
    threshold = s.threshold;
    kneeStart = s.threshold - knee;
    kneeScale = 0.25f / knee;
  }
  void apply(float& r, float& g, float& b) const {
    r = std::max(r, 0.0f);
    g = std::max(g, 0.0f);
    b = std::max(b, 0.0f);
    const float brightness = std::max(r, std::max(g, b));
    float soft = std::clamp(brightness - kneeStart, 0.0f, 2.0f * (threshold - kneeStart));
    soft = soft * soft * kneeScale;
    const float keep = std::max(soft, brightness - threshold) / std::max(brightness, 1e-5f);
    r *= keep;
    g *= keep;
    b *= keep;
  }
  // Eight samples at once, written so the compiler can vectorise it.
  void apply(const float* r, const float* g, const float* b, float* outR, float* outG,
             float* outB) const {
    for (int k = 0; k < 8; ++k) {
      const float rr = std::max(r[k], 0.0f);
      const float gg = std::max(g[k], 0.0f);
      const float bb = std::max(b[k], 0.0f);
      const float brightness = std::max(rr, std::max(gg, bb));
      float soft = std::min(std::max(brightness - kneeStart, 0.0f), 2.0f * (threshold - kneeStart));
      soft = soft * soft * kneeScale;
      const float keep = std::max(soft, brightness - threshold) / std::max(brightness, 1e-5f);
      outR[k] = rr * keep;
      outG[k] = gg * keep;
      outB[k] = bb * keep;
    }
  }
};

// The GL chain's upsample (four bilinear taps half a texel off each diagonal) is separable:
// per axis, an even pixel takes 3/8, 1/2, 1/8 of the smaller level around it, an odd one the
// mirror. Returns the weights and the three source indices for destination index i.
inline void tentTaps(int i, int srcSize, int idx[3], float w[3]) {
  const int m = i / 2;
  idx[0] = std::clamp(m - 1, 0, srcSize - 1);
  idx[1] = std::clamp(m, 0, srcSize - 1);
  idx[2] = std::clamp(m + 1, 0, srcSize - 1);
  if ((i & 1) == 0) {
    w[0] = 0.375f, w[1] = 0.5f, w[2] = 0.125f;
  } else {
    w[0] = 0.125f, w[1] = 0.5f, w[2] = 0.375f;
  }
}

}  // namespace

struct CpuRenderer::ScreenVertex {
  float x, y, z, invW;
  float edgePx;  // noperspective: signed distance across the ribbon in pixels
  float r, g, b, a;
  float coreHalfPx;
  bool ok;
};

struct CpuRenderer::MeshVertex {
  float x, y, z, invW;
  glm::vec3 normal;    // view space, not normalised (as the shader interpolates it)
  glm::vec3 viewSpot;  // view-space position
  bool ok;
};

// Facing under which a mesh pixel may be on a curved rim and its coverage is worked out.
constexpr float kRimFacing = 0.6f;

// What a mesh triangle's pixels need to smooth a rim: the change of each vertex weight a pixel
// across and a pixel down, and the triangle's plane normal turned towards the eye.
struct RimSlope {
  float dx[3], dy[3];
  glm::vec3 seenSide;
};

template <class Vertex>
RimSlope rimSlope(const Vertex& a, const Vertex& b, const Vertex& c) {
  RimSlope r{};
  const float area = edge(a.x, a.y, b.x, b.y, c.x, c.y);
  if (area != 0.0f) {
    const float inv = 1.0f / area;
    // The weight of a vertex is the edge opposite it over the area, linear in x and y.
    r.dx[0] = -(c.y - b.y) * inv, r.dy[0] = (c.x - b.x) * inv;
    r.dx[1] = -(a.y - c.y) * inv, r.dy[1] = (a.x - c.x) * inv;
    r.dx[2] = -(b.y - a.y) * inv, r.dy[2] = (b.x - a.x) * inv;
  }
  r.seenSide = glm::cross(b.viewSpot - a.viewSpot, c.viewSpot - a.viewSpot);
  if (glm::dot(r.seenSide, a.viewSpot) > 0.0f) r.seenSide = -r.seenSide;
  return r;
}

// Where on the screen a mesh or a stroke may draw: the bounds of its projected vertices (those
// behind the eye are left out, as are the triangles that use them). A band skips whatever lies
// wholly above, below or beside it without looking at its triangles.
struct ScreenBounds {
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  void add(float x, float y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  bool misses(float top, float bottom, float width) const {
    return maxY < top - 0.5f || minY > bottom + 0.5f || maxX < -0.5f || minX > width + 0.5f;
  }
};

struct CpuRenderer::MeshItem {
  std::uint32_t firstVertex;
  const std::vector<std::uint32_t>* indices;
  glm::vec4 color;
  glm::vec4 emission;
  ScreenBounds bounds;
};

struct CpuRenderer::CameraPass {
  Camera::ClearMode clear = Camera::ClearMode::Color;
  float clearColor[3] = {0, 0, 0};
  std::uint32_t mask = 0;
  std::vector<ScreenVertex> ribbon;
  std::vector<ScreenBounds> runBounds;  // per ribbon run
  std::vector<MeshVertex> meshVertices;
  std::vector<MeshItem> meshes;
};

struct CpuRenderer::Level {
  int width = 0;
  int height = 0;
  std::vector<float> color[3];  // bright (level 0) or blurred light
  std::vector<float> sum[3];    // this level plus everything below it, on the way back up
};

struct CpuRenderer::Scratch {
  std::vector<float> glow[2][3];
  int glowRow[2] = {-1, -1};
  std::vector<float> tone[3];            // a row tone-mapped (RGBA output)
  std::vector<float> quarterGlow[2][3];  // the glow of a row pair at quarter width, edge-padded
  std::vector<float> ring[4][3];         // bright pass: half rows filtered across, at quarter width
  std::vector<float> flat[3];  // bright pass: a quarter row of the background's bright part
  std::vector<float> zero;
  std::vector<std::uint8_t> luma;
  std::vector<float> temp;
};

CpuRenderer::CpuRenderer(int threads)
    : workers_(std::make_unique<BandWorkers>(threads)), kernels_(&cpuKernels()) {
  scratch_.resize(static_cast<std::size_t>(workers_->threads()));
  cameras_.reserve(8);
}

CpuRenderer::~CpuRenderer() = default;

int CpuRenderer::threads() const {
  return workers_->threads();
}

const char* CpuRenderer::simdName() const {
  return kernels_->name;
}

void CpuRenderer::collect(SceneObject& object) {
  // Only the branches holding a camera or something to draw: a long song list costs nothing.
  if (!object.ownActive() || !object.holdsDrawn()) return;
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    if (auto* camera = dynamic_cast<Camera*>(component.get())) {
      cameras_.push_back(camera);
    } else if (auto* stroke = dynamic_cast<Stroke*>(component.get())) {
      if (!object.isDestroyed()) ribbons_.add(*stroke);
    } else if (auto* mesh = dynamic_cast<MeshDrawable*>(component.get())) {
      if (!object.isDestroyed()) meshes_.add(*mesh);
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i));
}

void CpuRenderer::resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  tilesX_ = (width + kTile - 1) / kTile;
  tilesY_ = (height + kTile - 1) / kTile;
  stride_ = tilesX_ * kTile;
  const std::size_t pixels = static_cast<std::size_t>(stride_) * tilesY_ * kTile;
  red_.assign(pixels, 0.0f);
  green_.assign(pixels, 0.0f);
  blue_.assign(pixels, 0.0f);
  depth_.assign(pixels, 1.0f);
  live_.assign(static_cast<std::size_t>(tilesX_) * tilesY_, 0);
  quiet_.assign(live_.size(), 0);
  depthLive_.assign(live_.size(), 0);
  // A few bands per thread, so a thread that was held up by the encoder catches up.
  const int wanted = std::max(1, workers_->threads() * 3);
  bandTileRows_ = std::max(1, (tilesY_ + wanted - 1) / wanted);
  bands_ = (tilesY_ + bandTileRows_ - 1) / bandTileRows_;

  levels_.clear();
  int w = (width + kQuarter - 1) / kQuarter;
  int h = (height + kQuarter - 1) / kQuarter;
  for (;;) {
    Level level;
    level.width = w;
    level.height = h;
    for (int c = 0; c < 3; ++c) {
      level.color[c].assign(static_cast<std::size_t>(w) * h, 0.0f);
      level.sum[c].assign(level.color[c].size(), 0.0f);
    }
    levels_.push_back(std::move(level));
    if (w <= 4 || h <= 4 || levels_.size() >= static_cast<std::size_t>(kMaxLevels)) break;
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
  }
  glowMost_.assign(levels_[0].sum[0].size(), 0.0f);
  halfStride_ = stride_ / 2;
  for (auto& plane : brightHalf_)
    plane.assign(static_cast<std::size_t>(halfStride_) * tilesY_ * (kTile / 2), 0.0f);
  glowColumn_.resize(static_cast<std::size_t>(stride_));
  glowColumnBlend_.resize(static_cast<std::size_t>(stride_));
  const int qw = levels_[0].width;
  for (int x = 0; x < stride_; ++x) {
    const float u = (static_cast<float>(x) + 0.5f) / kQuarter - 0.5f;
    const float base = std::floor(u);
    glowColumn_[static_cast<std::size_t>(x)] = std::clamp(static_cast<int>(base), -1, qw - 1);
    glowColumnBlend_[static_cast<std::size_t>(x)] = u - base;
  }
  const std::size_t tempSize = static_cast<std::size_t>(levels_[0].width) * levels_[0].height * 2;
  for (Scratch& s : scratch_) {
    for (int slot = 0; slot < 2; ++slot) {
      for (int c = 0; c < 3; ++c) {
        s.glow[slot][c].assign(static_cast<std::size_t>(stride_), 0.0f);
      }
      s.glowRow[slot] = -1;
    }
    for (auto& row : s.quarterGlow)
      for (auto& channel : row)
        channel.assign(static_cast<std::size_t>(stride_ / kQuarter + 16), 0.0f);
    for (auto& channel : s.tone) channel.assign(static_cast<std::size_t>(stride_), 0.0f);
    s.zero.assign(static_cast<std::size_t>(stride_ + 16), 0.0f);
    s.luma.assign(static_cast<std::size_t>(std::max(stride_, 48)), 0);
    s.temp.assign(tempSize, 0.0f);
    for (auto& slot : s.ring)
      for (auto& channel : slot) channel.assign(static_cast<std::size_t>(levels_[0].width), 0.0f);
    for (auto& channel : s.flat) channel.assign(static_cast<std::size_t>(levels_[0].width), 0.0f);
  }
}

void CpuRenderer::renderCameras(Runtime& runtime, int width, int height) {
  cameras_.clear();
  ribbons_.clear();
  meshes_.clear();
  collect(runtime.root());
  // Insertion sort keeps equal depths in screen order and needs no scratch memory.
  for (std::size_t i = 1; i < cameras_.size(); ++i) {
    Camera* camera = cameras_[i];
    std::size_t j = i;
    while (j > 0 && cameras_[j - 1]->depth() > camera->depth()) {
      cameras_[j] = cameras_[j - 1];
      --j;
    }
    cameras_[j] = camera;
  }
  // Copy out: renderCameras(span) refills the drawables but must keep this camera list.
  std::size_t count = cameras_.size();
  passes_.resize(std::max(passes_.size(), count));
  Camera* ordered[16];
  count = std::min<std::size_t>(count, 16);
  std::copy_n(cameras_.begin(), count, ordered);
  renderCameras(std::span<Camera* const>(ordered, count), width, height);
}

void CpuRenderer::renderCameras(std::span<Camera* const> cameras, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  resize(width, height);
  ribbons_.clear();
  meshes_.clear();
  SceneObject* root = nullptr;
  for (Camera* camera : cameras)
    if (camera) root = &camera->object().runtime().root();
  const std::size_t keep = cameras_.size();
  if (root) collect(*root);
  cameras_.resize(keep);
  meshes_.finish();

  if (skipUnchanged_) {
    FrameSignature signature;
    signature.add(width);
    signature.add(height);
    signature.add(centreShift_);
    signature.add(bloom_);
    const auto& vertices = ribbons_.vertices();
    signature.add(vertices.data(), vertices.size() * sizeof(StrokeVertex));
    signature.add(ribbons_.indices().size());
    for (const auto& run : ribbons_.runs()) signature.add(run);
    const auto instances = meshes_.instances();
    signature.add(instances.data(), instances.size_bytes());
    for (const auto& run : meshes_.runs()) signature.add(run);
    for (Camera* camera : cameras) {
      if (!camera || !camera->isLive()) continue;
      signature.add(camera->viewMatrix());
      signature.add(camera->projectionMatrix(float(width) / float(height)));
      signature.add(camera->clearMode());
      signature.add(camera->clearColor());
      signature.add(camera->layerMask());
    }
    if (signatureDrawn_ && signature.value() == drawnSignature_) {
      redrawn_ = false;
      return;
    }
    drawnSignature_ = signature.value();
  }
  signatureDrawn_ = skipUnchanged_;
  redrawn_ = true;

  stats_ = {};
  stats_.strokes = static_cast<int>(ribbons_.runs().size());
  stats_.vertices = static_cast<int>(ribbons_.vertices().size());
  stats_.meshes = static_cast<int>(meshes_.drawableCount());

  if (passes_.size() < cameras.size()) passes_.resize(cameras.size());
  passCount_ = 0;
  background_[0] = background_[1] = background_[2] = 0.0f;
  for (Camera* camera : cameras) {
    if (!camera || !camera->isLive()) continue;
    CameraPass& pass = passes_[static_cast<std::size_t>(passCount_++)];
    prepareCamera(*camera, pass);
    if (pass.clear == Camera::ClearMode::Color) std::copy_n(pass.clearColor, 3, background_);
    ++stats_.cameras;
  }
  glowDrawn_ = bloom_.enabled && bloom_.intensity > 0.0f && bloom_.maxLevels > 0;
  auto draw = [this](int band, int) { drawBand(band); };
  workers_->run(bands_, draw);
  if (glowDrawn_) {
    // Level 0 reads the bright samples of the bands around its own: a second pass.
    auto bright = [this](int band, int worker) { brightPass(band, worker); };
    workers_->run(bands_, bright);
  }
  if (glowDrawn_) blurGlow();
}

void CpuRenderer::prepareCamera(Camera& camera, CameraPass& pass) {
  pass.clear = camera.clearMode();
  const glm::vec4 c = camera.clearColor();
  pass.clearColor[0] = c.r;
  pass.clearColor[1] = c.g;
  pass.clearColor[2] = c.b;
  pass.mask = camera.layerMask();
  const glm::mat4 view = camera.viewMatrix();
  const glm::mat4 projection = glm::translate(glm::mat4(1.0f), glm::vec3(centreShift_, 0.0f)) *
                               camera.projectionMatrix(float(width_) / float(height_));
  const bool ortho = camera.orthographic();
  const float w = static_cast<float>(width_);
  const float h = static_cast<float>(height_);
  auto toScreen = [&](const glm::vec4& clip, float& x, float& y, float& z, float& invW) {
    if (!(clip.w > 1e-6f)) return false;
    invW = 1.0f / clip.w;
    x = (clip.x * invW * 0.5f + 0.5f) * w;
    y = (0.5f - clip.y * invW * 0.5f) * h;
    z = clip.z * invW * 0.5f + 0.5f;
    return std::isfinite(x) && std::isfinite(y);
  };

  // The ribbon shader, vertex for vertex: widen along tangent x direction to the eye, by the
  // width in pixels plus one for the smoothed edge; thinner than a pixel draws a pixel, fainter.
  const auto& vertices = ribbons_.vertices();
  pass.ribbon.resize(vertices.size());
  const glm::mat3 viewTurn(view);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const StrokeVertex& v = vertices[i];
    ScreenVertex& s = pass.ribbon[i];
    glm::vec4 spot = view * glm::vec4(v.position[0], v.position[1], v.position[2], 1.0f);
    const glm::vec3 tangent = viewTurn * glm::vec3(v.tangent[0], v.tangent[1], v.tangent[2]);
    const glm::vec3 toEye = ortho ? glm::vec3(0.0f, 0.0f, -1.0f) : -glm::vec3(spot);
    glm::vec3 side = glm::cross(tangent, toEye);
    const float sideLength = glm::length(side);
    side = sideLength > 1e-8f ? side / sideLength : glm::vec3(1.0f, 0.0f, 0.0f);
    const float depth = ortho ? 1.0f : std::max(spot.z, 1e-4f);
    const float pixelsPerUnit = projection[1][1] * 0.5f * h / depth;
    const float halfPx = v.halfWidth * pixelsPerUnit;
    const float core = std::max(halfPx, 0.5f);
    const float drawn = core + 1.0f;
    spot += glm::vec4(side * (v.side * drawn / pixelsPerUnit), 0.0f);
    s.ok = toScreen(projection * spot, s.x, s.y, s.z, s.invW);
    s.edgePx = v.side * drawn;
    s.coreHalfPx = core;
    s.r = v.color[0];
    s.g = v.color[1];
    s.b = v.color[2];
    s.a = v.color[3] * clamp01(halfPx / 0.5f);
  }

  const auto& runs = ribbons_.runs();
  const auto& indices = ribbons_.indices();
  pass.runBounds.assign(runs.size(), ScreenBounds{});
  for (std::size_t r = 0; r < runs.size(); ++r) {
    ScreenBounds& bounds = pass.runBounds[r];
    const std::uint32_t end = runs[r].firstIndex + runs[r].indexCount;
    for (std::uint32_t i = runs[r].firstIndex; i < end; ++i) {
      const ScreenVertex& v = pass.ribbon[indices[i]];
      if (v.ok) bounds.add(v.x, v.y);
    }
  }

  // Meshes: lit from the eye, both sides, emission added.
  pass.meshVertices.clear();
  pass.meshes.clear();
  const auto instances = meshes_.instances();
  for (const MeshInstanceList::Run& run : meshes_.runs()) {
    if (!(run.layerBit & pass.mask)) continue;
    const Mesh& mesh = *run.mesh;
    for (std::uint32_t k = run.firstInstance; k < run.firstInstance + run.instanceCount; ++k) {
      const MeshInstance& instance = instances[k];
      MeshItem item;
      item.firstVertex = static_cast<std::uint32_t>(pass.meshVertices.size());
      item.indices = &mesh.indices();
      item.color = instance.color;
      item.emission = instance.emission;
      const glm::mat4 modelView = view * instance.model;
      const glm::mat3 normalTurn = viewTurn * instance.normal;
      for (const Mesh::Vertex& v : mesh.vertices()) {
        MeshVertex m;
        const glm::vec4 spot = modelView * glm::vec4(v.position, 1.0f);
        m.ok = toScreen(projection * spot, m.x, m.y, m.z, m.invW);
        m.normal = normalTurn * v.normal;
        m.viewSpot = glm::vec3(spot);
        if (m.ok) item.bounds.add(m.x, m.y);
        pass.meshVertices.push_back(m);
      }
      pass.meshes.push_back(item);
    }
  }
}

void CpuRenderer::makeTileLive(int tx, int ty, const float* background) {
  std::uint8_t& live = live_[static_cast<std::size_t>(ty) * tilesX_ + tx];
  if (live) return;
  live = 1;
  for (int y = 0; y < kTile; ++y) {
    const std::size_t at = static_cast<std::size_t>(ty * kTile + y) * stride_ + tx * kTile;
    std::fill_n(red_.data() + at, kTile, background[0]);
    std::fill_n(green_.data() + at, kTile, background[1]);
    std::fill_n(blue_.data() + at, kTile, background[2]);
  }
}

void CpuRenderer::makeTilesLive(float minX, float minY, float maxX, float maxY, int y0, int y1,
                                const float* background) {
  const int tx0 = std::max(0, static_cast<int>(std::floor(minX)) / kTile);
  const int tx1 = std::min(tilesX_ - 1, static_cast<int>(std::floor(maxX)) / kTile);
  const int ty0 = std::max(y0 / kTile, static_cast<int>(std::floor(std::max(minY, 0.0f))) / kTile);
  const int ty1 = std::min((y1 - 1) / kTile, static_cast<int>(std::floor(maxY)) / kTile);
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx) makeTileLive(tx, ty, background);
}

void CpuRenderer::drawBand(int band) {
  const int ty0 = band * bandTileRows_;
  const int ty1 = std::min(tilesY_, ty0 + bandTileRows_);
  const int y0 = ty0 * kTile;
  const int y1 = std::min(height_, ty1 * kTile);
  const std::size_t t0 = static_cast<std::size_t>(ty0) * tilesX_;
  const std::size_t t1 = static_cast<std::size_t>(ty1) * tilesX_;
  std::fill(live_.begin() + t0, live_.begin() + t1, 0);
  std::fill(depthLive_.begin() + t0, depthLive_.begin() + t1, 0);
  // Tiles first drawn under a camera start from the colour the last colour clear left.
  float background[3] = {0, 0, 0};
  for (int p = 0; p < passCount_; ++p) {
    const CameraPass& pass = passes_[static_cast<std::size_t>(p)];
    if (pass.clear == Camera::ClearMode::Color) {
      std::copy_n(pass.clearColor, 3, background);
      std::fill(live_.begin() + t0, live_.begin() + t1, 0);
      std::fill(depthLive_.begin() + t0, depthLive_.begin() + t1, 0);
    } else if (pass.clear == Camera::ClearMode::DepthOnly) {
      std::fill(depthLive_.begin() + t0, depthLive_.begin() + t1, 0);
    }
    drawMeshes(pass, y0, y1, background);
    drawRibbons(pass, y0, y1, background);
  }
  if (glowDrawn_) brightSamples(band);
}

void CpuRenderer::drawRibbons(const CameraPass& pass, int y0, int y1, const float* background) {
  const auto& indices = ribbons_.indices();
  const float bandTop = static_cast<float>(y0);
  const float bandBottom = static_cast<float>(y1);
  const auto& runs = ribbons_.runs();
  const float width = static_cast<float>(width_);
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const RibbonGeometry::Run& run = runs[r];
    if (!(run.layerBit & pass.mask) || pass.runBounds[r].misses(bandTop, bandBottom, width))
      continue;
    const std::uint32_t end = run.firstIndex + run.indexCount;
    for (std::uint32_t i = run.firstIndex; i + 2 < end; i += 3) {
      const ScreenVertex& a = pass.ribbon[indices[i]];
      const ScreenVertex& b = pass.ribbon[indices[i + 1]];
      const ScreenVertex& c = pass.ribbon[indices[i + 2]];
      if (!a.ok || !b.ok || !c.ok) continue;
      const float minY = std::min({a.y, b.y, c.y});
      const float maxY = std::max({a.y, b.y, c.y});
      if (maxY < bandTop - 0.5f || minY > bandBottom + 0.5f) continue;
      const float minX = std::min({a.x, b.x, c.x});
      const float maxX = std::max({a.x, b.x, c.x});
      if (!holdsPixelCentre(minX, minY, maxX, maxY, width_, y0, y1)) continue;
      makeTilesLive(minX, minY, maxX, maxY, y0, y1, background);
      // Flat across the triangle, from its last vertex, as GL's provoking vertex.
      const float core = c.coreHalfPx;
      const float xs[3] = {a.x, b.x, c.x};
      const float ys[3] = {a.y, b.y, c.y};
      rasterTriangle(xs, ys, width_, y0, y1, [&](int px, int py, float l0, float l1, float l2) {
        const float across = l0 * a.edgePx + l1 * b.edgePx + l2 * c.edgePx;
        const float coverage = clamp01(core + 0.5f - std::abs(across));
        if (coverage <= 0.0f) return;
        const float z = l0 * a.z + l1 * b.z + l2 * c.z;
        if (z < 0.0f || z > 1.0f) return;
        const std::size_t at = static_cast<std::size_t>(py) * stride_ + px;
        if (depthLive_[static_cast<std::size_t>(py / kTile) * tilesX_ + px / kTile] &&
            z > depth_[at])
          return;
        // Colours are interpolated with perspective, as GL's default varyings are.
        const float q0 = l0 * a.invW, q1 = l1 * b.invW, q2 = l2 * c.invW;
        const float norm = 1.0f / (q0 + q1 + q2);
        const float alpha = (q0 * a.a + q1 * b.a + q2 * c.a) * norm * coverage;
        if (alpha <= 0.0f) return;
        const float keep = 1.0f - alpha;
        const float k = alpha * norm;
        red_[at] = (q0 * a.r + q1 * b.r + q2 * c.r) * k + red_[at] * keep;
        green_[at] = (q0 * a.g + q1 * b.g + q2 * c.g) * k + green_[at] * keep;
        blue_[at] = (q0 * a.b + q1 * b.b + q2 * c.b) * k + blue_[at] * keep;
      });
    }
  }
}

void CpuRenderer::drawMeshes(const CameraPass& pass, int y0, int y1, const float* background) {
  const float bandTop = static_cast<float>(y0);
  const float bandBottom = static_cast<float>(y1);
  for (const MeshItem& item : pass.meshes) {
    if (item.bounds.misses(bandTop, bandBottom, static_cast<float>(width_))) continue;
    const auto& indices = *item.indices;
    const MeshVertex* base = pass.meshVertices.data() + item.firstVertex;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      const MeshVertex& a = base[indices[i]];
      const MeshVertex& b = base[indices[i + 1]];
      const MeshVertex& c = base[indices[i + 2]];
      if (!a.ok || !b.ok || !c.ok) continue;
      const float minY = std::min({a.y, b.y, c.y});
      const float maxY = std::max({a.y, b.y, c.y});
      if (maxY < bandTop - 0.5f || minY > bandBottom + 0.5f) continue;
      const float minX = std::min({a.x, b.x, c.x});
      const float maxX = std::max({a.x, b.x, c.x});
      if (!holdsPixelCentre(minX, minY, maxX, maxY, width_, y0, y1)) continue;
      makeTilesLive(minX, minY, maxX, maxY, y0, y1, background);
      // Depth starts cleared (1) in tiles a mesh reaches first.
      {
        const int tx0 = std::max(0, static_cast<int>(std::floor(minX)) / kTile);
        const int tx1 = std::min(tilesX_ - 1, static_cast<int>(std::floor(maxX)) / kTile);
        const int ty0 = std::max(y0 / kTile, static_cast<int>(std::max(minY, 0.0f)) / kTile);
        const int ty1 = std::min((y1 - 1) / kTile, static_cast<int>(std::floor(maxY)) / kTile);
        for (int ty = ty0; ty <= ty1; ++ty)
          for (int tx = tx0; tx <= tx1; ++tx) {
            std::uint8_t& d = depthLive_[static_cast<std::size_t>(ty) * tilesX_ + tx];
            if (d) continue;
            d = 1;
            for (int y = 0; y < kTile; ++y)
              std::fill_n(
                  depth_.data() + static_cast<std::size_t>(ty * kTile + y) * stride_ + tx * kTile,
                  kTile, 1.0f);
          }
      }
      const float xs[3] = {a.x, b.x, c.x};
      const float ys[3] = {a.y, b.y, c.y};
      const RimSlope rim = rimSlope(a, b, c);
      // The shaded normal's facing, signed: negative past where a curved surface turns away
      // from the eye (the flat triangle reaches beyond it), with the normal turned to the
      // triangle's seen side so a flat mesh seen from behind stays positive. The normal and
      // the position carry perspective but not the weights' sum: the cosine does not change
      // when both are scaled alike.
      auto facingAt = [&](float l0, float l1, float l2) {
        const float q0 = l0 * a.invW, q1 = l1 * b.invW, q2 = l2 * c.invW;
        const glm::vec3 n = a.normal * q0 + b.normal * q1 + c.normal * q2;
        const glm::vec3 spot = a.viewSpot * q0 + b.viewSpot * q1 + c.viewSpot * q2;
        const float lengths = glm::dot(n, n) * glm::dot(spot, spot);
        if (!(lengths > 0.0f)) return 0.0f;
        const float toEye = -glm::dot(n, spot) / std::sqrt(lengths);
        return glm::dot(n, rim.seenSide) < 0.0f ? -toEye : toEye;
      };
      rasterTriangle(xs, ys, width_, y0, y1, [&](int px, int py, float l0, float l1, float l2) {
        const float z = l0 * a.z + l1 * b.z + l2 * c.z;
        if (z < 0.0f || z > 1.0f) return;
        const std::size_t at = static_cast<std::size_t>(py) * stride_ + px;
        if (z > depth_[at]) return;
        depth_[at] = z;
        const float facing = facingAt(l0, l1, l2);
        // Where a curved surface turns away, its rim covers the pixel partly. Near a round
        // outline the facing grows as the root of the distance inside it, so the facing over
        // twice its change to the next pixel across and down (as GL's fwidth) is that distance
        // in pixels. The fade runs over the pixel inside the outline: the triangles reach
        // hardly past it, so a pixel outside is seldom drawn. Only near the rim is that worth
        // working out.
        float coverage = 1.0f;
        if (facing < kRimFacing) {
          const float across = facingAt(l0 + rim.dx[0], l1 + rim.dx[1], l2 + rim.dx[2]);
          const float down = facingAt(l0 + rim.dy[0], l1 + rim.dy[1], l2 + rim.dy[2]);
          const float change = std::abs(across - facing) + std::abs(down - facing);
          coverage = clamp01(facing / std::max(2.0f * change, 1e-6f));
        }
        const float light = 0.35f + 0.65f * std::abs(facing);
        // Meshes are opaque: a colour's alpha does not thin them; only the rim's coverage does.
        red_[at] += (item.color.r * light + item.emission.r - red_[at]) * coverage;
        green_[at] += (item.color.g * light + item.emission.g - green_[at]) * coverage;
        blue_[at] += (item.color.b * light + item.emission.b - blue_[at]) * coverage;
      });
    }
  }
}

void CpuRenderer::brightSamples(int band) {
  // The bright part of each 2x2 block of the touched tiles, at half size: the GL prefilter's
  // taps. The quarter level filters these, so a thin line's glow does not beat with the grid.
  const BrightCut cut(bloom_);
  const int ty0 = band * bandTileRows_;
  const int ty1 = std::min(tilesY_, ty0 + bandTileRows_);
  constexpr int half = kTile / 2;
  const float* planes[3] = {red_.data(), green_.data(), blue_.data()};
  for (int ty = ty0; ty < ty1; ++ty) {
    for (int tx = 0; tx < tilesX_; ++tx) {
      if (!live_[static_cast<std::size_t>(ty) * tilesX_ + tx]) continue;
      for (int hy = ty * half; hy < (ty + 1) * half; ++hy) {
        const std::size_t row = static_cast<std::size_t>(2 * hy) * stride_ + tx * kTile;
        float sums[3][half];
        for (int c = 0; c < 3; ++c) {
          const float* top = planes[c] + row;
          const float* below = top + stride_;
          for (int k = 0; k < half; ++k)
            sums[c][k] = 0.25f * (top[2 * k] + top[2 * k + 1] + below[2 * k] + below[2 * k + 1]);
        }
        const std::size_t out = static_cast<std::size_t>(hy) * halfStride_ + tx * half;
        cut.apply(sums[0], sums[1], sums[2], brightHalf_[0].data() + out,
                  brightHalf_[1].data() + out, brightHalf_[2].data() + out);
      }
    }
  }
}

void CpuRenderer::brightPass(int band, int worker) {
  // Level 0 from the half-size samples through a [1 3 3 1] / 8 tent each way (centred on the
  // quarter pixel); samples on untouched tiles are the background's bright part. The tent is
  // separable: half rows are filtered across first (each once, kept in a ring of four), then
  // four of them down.
  Level& level = levels_[0];
  Scratch& s = scratch_[static_cast<std::size_t>(worker)];
  const BrightCut cut(bloom_);
  float bg[3];
  std::copy_n(background_, 3, bg);
  cut.apply(bg[0], bg[1], bg[2]);
  const int halfW = (width_ + 1) / 2;
  const int halfH = (height_ + 1) / 2;
  const int qw = level.width;
  constexpr int half = kTile / 2;
  const int perTile = kTile / kQuarter;
  const int qy0 = band * bandTileRows_ * perTile;
  const int qy1 = std::min(level.height, (band + 1) * bandTileRows_ * perTile);
  for (int c = 0; c < 3; ++c) std::fill(s.flat[c].begin(), s.flat[c].end(), bg[c]);
  int ringRow[4] = {-1, -1, -1, -1};
  bool ringFlat[4] = {false, false, false, false};
  // One half row across: its samples (the background's where untouched), then the tent.
  auto across = [&](int hy, int slot) {
    ringRow[slot] = hy;
    const std::uint8_t* liveRow = live_.data() + static_cast<std::size_t>(hy / half) * tilesX_;
    ringFlat[slot] = std::none_of(liveRow, liveRow + tilesX_, [](std::uint8_t l) { return l; });
    if (ringFlat[slot]) return;
    for (int c = 0; c < 3; ++c) {
      float* samples = s.temp.data();
      const float* source = brightHalf_[c].data() + static_cast<std::size_t>(hy) * halfStride_;
      // A fixed count the compiler unrolls: a library call per tile row costs more than this.
      for (int tx = 0; tx < tilesX_; ++tx) {
        float* out = samples + tx * half;
        const float* in = source + tx * half;
        if (liveRow[tx])
          for (int k = 0; k < half; ++k) out[k] = in[k];
        else
          for (int k = 0; k < half; ++k) out[k] = bg[c];
      }
      // Edge-clamped: the half column left of the first and those right of the last.
      const float first = samples[0];
      const float last = samples[halfW - 1];
      float* out = s.ring[slot][c].data();
      auto clamped = [&](int qx) {
        float taps[4];
        for (int i = 0; i < 4; ++i) {
          const int col = 2 * qx - 1 + i;
          taps[i] = col < 0 ? first : (col < halfW ? samples[col] : last);
        }
        out[qx] = 0.125f * (taps[0] + taps[3]) + 0.375f * (taps[1] + taps[2]);
      };
      clamped(0);
      const int interior = std::min(qw - 1, (halfW - 3) / 2);  // 2 qx + 2 inside up to here
      for (int qx = 1; qx <= interior; ++qx) {
        const float* t = samples + 2 * qx - 1;
        out[qx] = 0.125f * (t[0] + t[3]) + 0.375f * (t[1] + t[2]);
      }
      for (int qx = std::max(1, interior + 1); qx < qw; ++qx) clamped(qx);
    }
  };
  for (int qy = qy0; qy < qy1; ++qy) {
    int slots[4];
    bool flat = true;
    for (int i = 0; i < 4; ++i) {
      const int hy = std::clamp(2 * qy - 1 + i, 0, halfH - 1);
      const int slot = hy & 3;
      if (ringRow[slot] != hy) across(hy, slot);
      slots[i] = slot;
      flat = flat && ringFlat[slot];
    }
    const std::size_t at = static_cast<std::size_t>(qy) * qw;
    for (int c = 0; c < 3; ++c) {
      float* out = level.color[c].data() + at;
      if (flat) {
        std::fill_n(out, qw, bg[c]);
        continue;
      }
      const float* rows[4];
      for (int i = 0; i < 4; ++i)
        rows[i] = ringFlat[slots[i]] ? s.flat[c].data() : s.ring[slots[i]][c].data();
      for (int qx = 0; qx < qw; ++qx)
        out[qx] = 0.125f * (rows[0][qx] + rows[3][qx]) + 0.375f * (rows[1][qx] + rows[2][qx]);
    }
  }
}

namespace {

// A level of the chain half the size of `from`, one channel: a 4-tap box each way (the GL
// chain's four bilinear taps), edges clamped. `temp` holds dstW x srcH.
void downsample(const float* src, int srcW, int srcH, float* temp, float* dst, int dstW, int dstH) {
  for (int y = 0; y < srcH; ++y) {
    const float* row = src + static_cast<std::size_t>(y) * srcW;
    float* out = temp + static_cast<std::size_t>(y) * dstW;
    const int interior = std::min(dstW - 1, (srcW - 3) / 2);  // 2x + 2 inside for x <= interior
    auto clamped = [&](int x) {
      const int c = 2 * x;
      float sum = 0.0f;
      for (int k = -1; k <= 2; ++k) sum += row[std::clamp(c + k, 0, srcW - 1)];
      out[x] = sum * 0.25f;
    };
    clamped(0);
    for (int x = 1; x <= interior; ++x) {
      const float* t = row + 2 * x - 1;
      out[x] = (t[0] + t[1] + t[2] + t[3]) * 0.25f;
    }
    for (int x = std::max(1, interior + 1); x < dstW; ++x) clamped(x);
  }
  for (int y = 0; y < dstH; ++y) {
    float* out = dst + static_cast<std::size_t>(y) * dstW;
    const int c = 2 * y;
    const float* rows[4];
    for (int k = 0; k < 4; ++k)
      rows[k] = temp + static_cast<std::size_t>(std::clamp(c + k - 1, 0, srcH - 1)) * dstW;
    for (int x = 0; x < dstW; ++x)
      out[x] = (rows[0][x] + rows[1][x] + rows[2][x] + rows[3][x]) * 0.25f;
  }
}

// The GL chain's upsample (four bilinear taps half a texel off each diagonal) is separable:
// per axis, an even pixel takes 3/8, 1/2, 1/8 of the smaller level around it, an odd one the
// mirror. Adds the small level's sum (one channel) through it to `own` x the large level's
// colour. `temp` holds largeW x smallH.
void upsampleAdd(const float* small, int smallW, int smallH, const float* colour, float own,
                 float* temp, float* out, int largeW, int largeH) {
  for (int y = 0; y < smallH; ++y) {
    const float* row = small + static_cast<std::size_t>(y) * smallW;
    float* wide = temp + static_cast<std::size_t>(y) * largeW;
    auto clamped = [&](int x) {
      int idx[3];
      float w[3];
      tentTaps(x, smallW, idx, w);
      wide[x] = w[0] * row[idx[0]] + w[1] * row[idx[1]] + w[2] * row[idx[2]];
    };
    // Pairs 2m, 2m + 1 read m - 1, m, m + 1: unclamped for 1 <= m <= smallW - 2.
    const int lastPair = std::min(smallW - 2, (largeW - 2) / 2);
    clamped(0);
    if (largeW > 1) clamped(1);
    for (int m = 1; m <= lastPair; ++m) {
      const float l = row[m - 1], c = row[m], r = row[m + 1];
      wide[2 * m] = 0.375f * l + 0.5f * c + 0.125f * r;
      wide[2 * m + 1] = 0.125f * l + 0.5f * c + 0.375f * r;
    }
    for (int x = std::max(2, 2 * lastPair + 2); x < largeW; ++x) clamped(x);
  }
  for (int y = 0; y < largeH; ++y) {
    int idx[3];
    float w[3];
    tentTaps(y, smallH, idx, w);
    const float* r0 = temp + static_cast<std::size_t>(idx[0]) * largeW;
    const float* r1 = temp + static_cast<std::size_t>(idx[1]) * largeW;
    const float* r2 = temp + static_cast<std::size_t>(idx[2]) * largeW;
    const float* mine = colour + static_cast<std::size_t>(y) * largeW;
    float* o = out + static_cast<std::size_t>(y) * largeW;
    for (int x = 0; x < largeW; ++x)
      o[x] = own * mine[x] + w[0] * r0[x] + w[1] * r1[x] + w[2] * r2[x];
  }
}

}  // namespace

void CpuRenderer::blurGlow() {
  // The channels are independent: one task each.
  auto channel = [this](int c, int worker) {
    blurGlowChannel(c, scratch_[static_cast<std::size_t>(worker)]);
  };
  workers_->run(3, channel);
  // The brightest channel of each quarter pixel: what tells the composite a tile is quiet.
  const Level& first = levels_[0];
  for (std::size_t i = 0; i < glowMost_.size(); ++i)
    glowMost_[i] = std::max({first.sum[0][i], first.sum[1][i], first.sum[2][i]});
}

void CpuRenderer::blurGlowChannel(int c, Scratch& s) {
  const int count = std::clamp(bloom_.maxLevels - 1, 1, static_cast<int>(levels_.size()));
  for (int k = 1; k < count; ++k) {
    Level& from = levels_[static_cast<std::size_t>(k - 1)];
    Level& to = levels_[static_cast<std::size_t>(k)];
    downsample(from.color[c].data(), from.width, from.height, s.temp.data(), to.color[c].data(),
               to.width, to.height);
  }
  // Back up: each level adds its smaller neighbour's sum through the tent.
  Level& smallest = levels_[static_cast<std::size_t>(count - 1)];
  smallest.sum[c] = smallest.color[c];
  for (int k = count - 1; k > 0; --k) {
    const Level& small = levels_[static_cast<std::size_t>(k)];
    Level& large = levels_[static_cast<std::size_t>(k - 1)];
    const float own = k - 1 == 0 ? kFinestLevelWeight : 1.0f;
    upsampleAdd(small.sum[c].data(), small.width, small.height, large.color[c].data(), own,
                s.temp.data(), large.sum[c].data(), large.width, large.height);
  }
  if (count == 1)
    for (std::size_t i = 0; i < levels_[0].sum[c].size(); ++i)
      levels_[0].sum[c][i] = kFinestLevelWeight * levels_[0].color[c][i];
}

void CpuRenderer::glowRow(int quarterRow, Scratch& scratch, int slot) {
  const Level& level = levels_[0];
  for (int c = 0; c < 3; ++c) {
    const float* row = level.sum[c].data() + static_cast<std::size_t>(quarterRow) * level.width;
    float* out = scratch.glow[slot][c].data();
    const int last = level.width - 1;
    for (int x = 0; x < stride_; ++x) {
      const int left = glowColumn_[static_cast<std::size_t>(x)];
      const float t = glowColumnBlend_[static_cast<std::size_t>(x)];
      const float a = row[std::clamp(left, 0, last)];
      const float b = row[std::clamp(left + 1, 0, last)];
      out[x] = a + (b - a) * t;
    }
  }
  scratch.glowRow[slot] = quarterRow;
}

void CpuRenderer::markQuietTiles(int band, Scratch& s) {
  // Quiet tiles: nothing drawn and hardly any glow reaching them (the quarter pixels their
  // bilinear taps read). They take the tone-mapped background without the per-pixel work.
  const int ty0 = band * bandTileRows_;
  const int ty1 = std::min(tilesY_, ty0 + bandTileRows_);
  const int qh = levels_[0].height;
  const int qw = levels_[0].width;
  const float intensity = glowDrawn_ ? bloom_.intensity : 0.0f;
  float* columnMost = s.temp.data();
  for (int ty = ty0; ty < ty1; ++ty) {
    const std::uint8_t* liveRow = live_.data() + static_cast<std::size_t>(ty) * tilesX_;
    std::uint8_t* quietRow = quiet_.data() + static_cast<std::size_t>(ty) * tilesX_;
    if (!glowDrawn_) {
      for (int tx = 0; tx < tilesX_; ++tx) quietRow[tx] = liveRow[tx] ? 0 : 1;
      continue;
    }
    // The brightest glow of each quarter column over the rows this tile row's taps read.
    const int qy0 = std::max(0, ty * 4 - 1), qy1 = std::min(qh - 1, ty * 4 + 4);
    std::copy_n(glowMost_.data() + static_cast<std::size_t>(qy0) * qw, qw, columnMost);
    for (int qy = qy0 + 1; qy <= qy1; ++qy) {
      const float* row = glowMost_.data() + static_cast<std::size_t>(qy) * qw;
      for (int qx = 0; qx < qw; ++qx) columnMost[qx] = std::max(columnMost[qx], row[qx]);
    }
    for (int tx = 0; tx < tilesX_; ++tx) {
      bool quiet = !liveRow[tx];
      if (quiet) {
        const int qx0 = std::max(0, tx * 4 - 1), qx1 = std::min(qw - 1, tx * 4 + 4);
        float most = 0.0f;
        for (int qx = qx0; qx <= qx1; ++qx) most = std::max(most, columnMost[qx]);
        quiet = most * intensity < kQuietGlow;
      }
      quietRow[tx] = quiet ? 1 : 0;
    }
  }
}

void CpuRenderer::compositeBand(int band, int worker, const YuvPlanes* yuv, std::uint8_t* rgba) {
  Scratch& s = scratch_[static_cast<std::size_t>(worker)];
  markQuietTiles(band, s);
  if (yuv)
    compositeYuv(band, s, *yuv);
  else
    compositeRgba(band, s, rgba);
}

void CpuRenderer::compositeRgba(int band, Scratch& s, std::uint8_t* rgba) {
  s.glowRow[0] = s.glowRow[1] = -1;
  const int y0 = band * bandTileRows_ * kTile;
  const int y1 = std::min(height_, y0 + bandTileRows_ * kTile);
  const int qh = levels_[0].height;
  float toneBackground[3];
  toneMappedBackground(toneBackground);
  for (int y = y0; y < y1; ++y) {
    const float* glow[2][3];
    float blend = 0.0f;
    const std::uint8_t* quietRow = quiet_.data() + static_cast<std::size_t>(y / kTile) * tilesX_;
    const bool allQuiet =
        std::all_of(quietRow, quietRow + tilesX_, [](std::uint8_t q) { return q; });
    if (glowDrawn_ && !allQuiet) {
      const float v = (static_cast<float>(y) + 0.5f) / kQuarter - 0.5f;
      const float base = std::floor(v);
      blend = v - base;
      const int rows[2] = {std::clamp(static_cast<int>(base), 0, qh - 1),
                           std::clamp(static_cast<int>(base) + 1, 0, qh - 1)};
      auto slotOf = [&](int row) {
        return s.glowRow[0] == row ? 0 : (s.glowRow[1] == row ? 1 : -1);
      };
      int slots[2] = {slotOf(rows[0]), slotOf(rows[1])};
      for (int i = 0; i < 2; ++i) {
        if (slots[i] >= 0) continue;
        // The slot the other row does not hold.
        slots[i] = slots[1 - i] == 0 ? 1 : 0;
        glowRow(rows[i], s, slots[i]);
        if (rows[0] == rows[1]) slots[1 - i] = slots[i];
      }
      for (int i = 0; i < 2; ++i)
        for (int c = 0; c < 3; ++c) glow[i][c] = s.glow[slots[i]][c].data();
    } else {
      for (int i = 0; i < 2; ++i)
        for (int c = 0; c < 3; ++c) glow[i][c] = s.zero.data();
    }
    float* tone[3] = {s.tone[0].data(), s.tone[1].data(), s.tone[2].data()};
    const std::size_t rowAt = static_cast<std::size_t>(y) * stride_;
    const std::uint8_t* liveRow = live_.data() + static_cast<std::size_t>(y / kTile) * tilesX_;
    int tx = 0;
    while (tx < tilesX_) {
      if (quietRow[tx]) {
        int end = tx + 1;
        while (end < tilesX_ && quietRow[end]) ++end;
        const std::size_t off = static_cast<std::size_t>(tx) * kTile;
        const std::size_t n = static_cast<std::size_t>(end - tx) * kTile;
        for (int c = 0; c < 3; ++c) std::fill_n(tone[c] + off, n, toneBackground[c]);
        tx = end;
        continue;
      }
      const bool live = liveRow[tx] != 0;
      int end = tx + 1;
      while (end < tilesX_ && !quietRow[end] && (liveRow[end] != 0) == live) ++end;
      const std::size_t off = static_cast<std::size_t>(tx) * kTile;
      ToneRowArgs args{};
      args.sceneR = live ? red_.data() + rowAt + off : nullptr;
      args.sceneG = live ? green_.data() + rowAt + off : nullptr;
      args.sceneB = live ? blue_.data() + rowAt + off : nullptr;
      std::copy_n(background_, 3, args.background);
      args.glowTopR = glow[0][0] + off;
      args.glowTopG = glow[0][1] + off;
      args.glowTopB = glow[0][2] + off;
      args.glowBottomR = glow[1][0] + off;
      args.glowBottomG = glow[1][1] + off;
      args.glowBottomB = glow[1][2] + off;
      args.glowBlend = blend;
      args.glowIntensity = glowDrawn_ ? bloom_.intensity : 0.0f;
      args.count = (end - tx) * kTile;
      args.outR = tone[0] + off;
      args.outG = tone[1] + off;
      args.outB = tone[2] + off;
      kernels_->toneRow(args);
      tx = end;
    }
    std::uint8_t* out = rgba + static_cast<std::size_t>(y) * width_ * 4;
    for (int x = 0; x < width_; ++x) {
      out[4 * x] = static_cast<std::uint8_t>(tone[0][x] * 255.0f + 0.5f);
      out[4 * x + 1] = static_cast<std::uint8_t>(tone[1][x] * 255.0f + 0.5f);
      out[4 * x + 2] = static_cast<std::uint8_t>(tone[2][x] * 255.0f + 0.5f);
      out[4 * x + 3] = 255;
    }
  }
}

void CpuRenderer::quarterGlowRows(int y, Scratch& s) {
  // Rows y and y + 1 (y even) fall between the same two quarter rows: 4m and 4m + 1 between
  // m - 1 and m, 4m + 2 and 4m + 3 between m and m + 1.
  const Level& level = levels_[0];
  const int qw = level.width;
  const int qh = level.height;
  const float v = (static_cast<float>(y) + 0.5f) / kQuarter - 0.5f;
  const float base = std::floor(v);
  const float blends[2] = {v - base, v - base + 1.0f / kQuarter};
  const int top = std::clamp(static_cast<int>(base), 0, qh - 1);
  const int bottom = std::clamp(static_cast<int>(base) + 1, 0, qh - 1);
  const float intensity = bloom_.intensity;
  const std::size_t length = s.quarterGlow[0][0].size();
  for (int c = 0; c < 3; ++c) {
    const float* a = level.sum[c].data() + static_cast<std::size_t>(top) * qw;
    const float* b = level.sum[c].data() + static_cast<std::size_t>(bottom) * qw;
    for (int r = 0; r < 2; ++r) {
      float* out = s.quarterGlow[r][c].data();
      const float t = blends[r];
      for (int q = 0; q < qw; ++q) out[q + 1] = (a[q] + (b[q] - a[q]) * t) * intensity;
      out[0] = out[1];
      std::fill(out + qw + 1, out + length, out[qw]);
    }
  }
}

void CpuRenderer::compositeYuv(int band, Scratch& s, const YuvPlanes& out) {
  const int y0 = band * bandTileRows_ * kTile;
  const int y1 = std::min(height_, y0 + bandTileRows_ * kTile);
  float kr = 0.299f, kb = 0.114f;
  if (out.matrix == ColorMatrix::Bt709) kr = 0.2126f, kb = 0.0722f;
  const float kg = 1.0f - kr - kb;
  // What quiet tiles show, as the kernel would compute it from the tone-mapped background.
  float tone[3];
  toneMappedBackground(tone);
  const std::uint8_t quietY =
      static_cast<std::uint8_t>(16.5f + 219.0f * (kr * tone[0] + kg * tone[1] + kb * tone[2]));
  const float quietLuma = 4.0f * (kr * tone[0] + kg * tone[1] + kb * tone[2]);
  const std::uint8_t quietU = static_cast<std::uint8_t>(
      std::clamp(128.5f + (4.0f * tone[2] - quietLuma) * (224.0f / (2.0f * (1.0f - kb)) * 0.25f),
                 16.0f, 240.0f));
  const std::uint8_t quietV = static_cast<std::uint8_t>(
      std::clamp(128.5f + (4.0f * tone[0] - quietLuma) * (224.0f / (2.0f * (1.0f - kr)) * 0.25f),
                 16.0f, 240.0f));

  YuvRowsArgs args{};
  std::copy_n(background_, 3, args.background);
  args.kr = kr;
  args.kg = kg;
  args.kb = kb;
  for (int y = y0; y < y1; y += 2) {
    const std::uint8_t* quietRow = quiet_.data() + static_cast<std::size_t>(y / kTile) * tilesX_;
    const std::uint8_t* liveRow = live_.data() + static_cast<std::size_t>(y / kTile) * tilesX_;
    const bool allQuiet =
        std::all_of(quietRow, quietRow + tilesX_, [](std::uint8_t q) { return q; });
    const bool glow = glowDrawn_ && !allQuiet;
    if (glow) quarterGlowRows(y, s);
    std::uint8_t* rowY[2] = {out.y + static_cast<std::size_t>(y) * out.yStride,
                             out.y + static_cast<std::size_t>(y + 1) * out.yStride};
    std::uint8_t* rowU = out.u + static_cast<std::size_t>(y / 2) * out.uStride;
    std::uint8_t* rowV = out.v + static_cast<std::size_t>(y / 2) * out.vStride;
    const std::size_t rowAt[2] = {static_cast<std::size_t>(y) * stride_,
                                  static_cast<std::size_t>(y + 1) * stride_};
    int tx = 0;
    while (tx < tilesX_) {
      const bool quiet = quietRow[tx] != 0;
      const bool live = liveRow[tx] != 0;
      int end = tx + 1;
      if (quiet)
        while (end < tilesX_ && quietRow[end]) ++end;
      else
        while (end < tilesX_ && !quietRow[end] && (liveRow[end] != 0) == live) ++end;
      const int from = tx * kTile;
      const int to = std::min(end * kTile, width_);
      tx = end;
      if (quiet) {
        const auto n = static_cast<std::size_t>(to - from);
        std::memset(rowY[0] + from, quietY, n);
        std::memset(rowY[1] + from, quietY, n);
        std::memset(rowU + from / 2, quietU, n / 2);
        std::memset(rowV + from / 2, quietV, n / 2);
        continue;
      }
      // Whole blocks of 16 straight into the planes; a last partial block through scratch, so
      // nothing is written past the frame's width.
      auto run = [&](int at, int count, std::uint8_t* const y2[2], std::uint8_t* u,
                     std::uint8_t* v) {
        for (int r = 0; r < 2; ++r) {
          for (int c = 0; c < 3; ++c) {
            const std::vector<float>& plane = c == 0 ? red_ : (c == 1 ? green_ : blue_);
            args.scene[r][c] = live ? plane.data() + rowAt[r] + at : nullptr;
            args.glow[r][c] = (glow ? s.quarterGlow[r][c].data() : s.zero.data()) + at / kQuarter;
          }
          args.y[r] = y2[r];
        }
        args.u = u;
        args.v = v;
        args.count = count;
        kernels_->yuvRows(args);
      };
      const int whole = (to - from) / 16 * 16;
      if (whole > 0) {
        std::uint8_t* y2[2] = {rowY[0] + from, rowY[1] + from};
        run(from, whole, y2, rowU + from / 2, rowV + from / 2);
      }
      const int rest = to - from - whole;
      if (rest > 0) {
        std::uint8_t* bytes = s.luma.data();
        std::uint8_t* y2[2] = {bytes, bytes + 16};
        run(from + whole, 16, y2, bytes + 32, bytes + 40);
        const int at = from + whole;
        const auto n = static_cast<std::size_t>(rest);
        std::memcpy(rowY[0] + at, bytes, n);
        std::memcpy(rowY[1] + at, bytes + 16, n);
        std::memcpy(rowU + at / 2, bytes + 32, n / 2);
        std::memcpy(rowV + at / 2, bytes + 40, n / 2);
      }
    }
  }
}

void CpuRenderer::toneMappedBackground(float tone[3]) const {
  for (int c = 0; c < 3; ++c) {
    const float v = std::max(background_[c], 0.0f);
    tone[c] = v < 0.8f ? v : 0.8f + 0.2f * (1.0f - std::exp(-(v - 0.8f) / 0.2f));
  }
}

void CpuRenderer::writeYuv(const YuvPlanes& out) {
  if (out.width != width_ || out.height != height_ || (width_ & 1) || (height_ & 1)) return;
  auto composite = [this, &out](int band, int worker) {
    compositeBand(band, worker, &out, nullptr);
  };
  workers_->run(bands_, composite);
}

void CpuRenderer::writeRgba(std::vector<std::uint8_t>& out) {
  out.resize(static_cast<std::size_t>(width_) * height_ * 4);
  std::uint8_t* rgba = out.data();
  auto composite = [this, rgba](int band, int worker) {
    compositeBand(band, worker, nullptr, rgba);
  };
  workers_->run(bands_, composite);
}

bool CpuRenderer::writePng(const std::string& path, Camera& camera, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  Camera* one[] = {&camera};
  renderCameras(std::span<Camera* const>(one), width, height);
  writeRgba(snapshot_);
  return writePngFile(path, snapshot_.data(), width, height);
}

}  // namespace orbitone
