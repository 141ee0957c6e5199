// The CPU renderer must show what the GL renderer shows: the same scenes through both, compared
// by luma PSNR. ORBITONE_DUMP_FRAMES=DIR writes both pictures of each case as PNGs to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <tuple>

#include "RenderFixture.h"
#include "platform/render/CpuKernels.h"
#include "platform/render/CpuRenderer.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/PngWriter.h"
#include "platform/render/TrailStroke.h"
#include "support/counting/AllocationCounter.h"

namespace orbitone::test {
namespace {

// Peak signal-to-noise ratio in dB over the BT.601 luma of two RGBA pictures; alpha is ignored.
// The pixel count comes from a alone, so b must be at least as long. A uniform luma error of 8
// levels gives a mean square of 64 and 10 * log10(65025 / 64), about 30.1 dB.
double lumaPsnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  double sum = 0.0;
  const std::size_t pixels = a.size() / 4;
  for (std::size_t i = 0; i < pixels; ++i) {
    auto luma = [](const std::uint8_t* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; };
    const double d = luma(&a[4 * i]) - luma(&b[4 * i]);
    sum += d * d;
  }
  const double mse = sum / static_cast<double>(pixels);
  // Equal pictures have no error to divide by, so they get a fixed 99 dB instead of infinity.
  return mse <= 1e-12 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// The keyword has to be on for the emission colour to count, so it is enabled even for cases that
// pass a black emission and want no light from it.
MaterialRef glowing(glm::vec4 color, glm::vec4 emission) {
  auto material = Material::create("Glow");
  material->setColor(Material::kColor, color);
  material->enableKeyword(Material::kEmissionKeyword);
  material->setColor(Material::kEmissionColor, emission);
  return material;
}

// Draws one runtime's scene through the GL renderer and the CPU renderer, keeping both results as
// RGBA bytes so that tests can compare them pixel by pixel.
class BothRenderers : public RenderTest {
 protected:
  struct Pair {
    std::vector<std::uint8_t> gl, cpu;
  };

  // No simulation step runs between the two renderers, so both see the same state of the scene.
  // The fixture's target is replaced by one of the requested size and stays that way after the
  // call. The name becomes part of the dumped file names, so two calls with the same name
  // overwrite each other's pictures.
  Pair renderBoth(const std::string& name, int width = kWidth, int height = kHeight) {
    Pair pair;
    target = std::make_unique<OffscreenTarget>(width, height);
    renderer->renderCameras(runtime, *target);
    renderer->readPixels(*target, pair.gl);
    cpu.renderCameras(runtime, width, height);
    cpu.writeRgba(pair.cpu);
    if (const char* dir = std::getenv("ORBITONE_DUMP_FRAMES")) {
      writePngFile(std::string(dir) + "/" + name + "-gl.png", pair.gl.data(), width, height);
      writePngFile(std::string(dir) + "/" + name + "-cpu.png", pair.cpu.data(), width, height);
    }
    return pair;
  }

  // The size scales the mesh evenly on all axes. The rim test below relies on a sphere of size 3
  // reaching 1.5 units from its centre.
  SceneObject* addMesh(MeshRef mesh, glm::vec3 at, float size, MaterialRef material) {
    SceneObject* o = runtime.createObject("Mesh");
    o->setPosition(at);
    o->setLocalScale(glm::vec3(size));
    auto* drawable = o->add<MeshDrawable>();
    drawable->setMesh(std::move(mesh));
    drawable->setMaterial(std::move(material));
    return o;
  }

  // One instance serves a whole test, which lets the allocation test warm it up with a first frame
  // before it starts counting.
  CpuRenderer cpu{2};
};

// The builder takes the base fixture because SameScene is itself parameterised on this struct and
// so cannot be named here yet. The lambdas cast down to SameScene, which holds because TEST_P
// hands them its own instance.
struct SceneCase {
  const char* name;
  std::function<void(BothRenderers&)> build;
};

// The builders are lambdas outside the class, so the protected fixture members they use are made
// public here.
class SameScene : public BothRenderers, public ::testing::WithParamInterface<SceneCase> {
 public:
  using BothRenderers::addMesh;
  using BothRenderers::addStroke;
  using BothRenderers::camera;
  using BothRenderers::runtime;
};

// The scene is built once and drawn at two sizes. The width goes into the dump name so that the
// second size does not overwrite the first.
TEST_P(SameScene, LooksTheSameThroughBothRenderers) {
  GetParam().build(*this);
  for (auto [w, h] : {std::pair{kWidth, kHeight}, std::pair{250, 142}}) {
    Pair pair = renderBoth(std::string(GetParam().name) + "-" + std::to_string(w), w, h);
    const double psnr = lumaPsnr(pair.gl, pair.cpu);
    if (std::getenv("ORBITONE_DUMP_FRAMES"))
      std::printf("%s %dx%d: %.1f dB\n", GetParam().name, w, h, psnr);
    // 30 dB allows a root mean square luma difference of about 8 levels (255 / 10^1.5), enough for
    // small differences along edges but not for a missing or misplaced shape.
    EXPECT_GE(psnr, 30.0) << GetParam().name << " at " << w << "x" << h;
  }
}

// Points on a wavy ring whose radius swings between radius - wobble and radius + wobble, once per
// petal, with a small wave in depth. The angle stops one step short of a full turn, so the first
// point is not repeated and callers close the ring with setLoop. For example, flower(240, 3, 0.4,
// 5) runs between 2.6 and 3.4 five times.
std::vector<glm::vec3> flower(int points, float radius, float wobble, int petals) {
  std::vector<glm::vec3> out;
  for (int i = 0; i < points; ++i) {
    const float a = 6.2831853f * float(i) / float(points);
    const float r = radius + wobble * std::sin(float(petals) * a);
    out.push_back({r * std::cos(a), r * std::sin(a), 0.3f * std::sin(3.0f * a)});
  }
  return out;
}

// The last argument turns each case's name into its test name, so names must be unique and made
// only of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Cases, SameScene,
    ::testing::Values(
        SceneCase{
            "lines",
            [](BothRenderers& t) {
              auto& s = static_cast<SameScene&>(t);
              s.camera->setClearColor({0.02f, 0.02f, 0.05f, 1});
              LineStroke* wide =
                  s.addStroke(flower(240, 3.0f, 0.4f, 5), {0.2f, 0.5f, 0.9f, 1}, 0.25f);
              wide->setLoop(true);
              wide->setColorGradient(Gradient::between({1, 0.3f, 0.2f, 1}, {0.2f, 1, 0.4f, 1}));
              wide->setWidthCurve(Curve::linear(0, 1, 1, 0.3f));
              // Thinner than a pixel: drawn a pixel wide and fainter.
              s.addStroke({{-4, -2.5f, 0}, {4, -2.2f, 0}}, {0.9f, 0.9f, 0.9f, 1}, 0.005f);
              // Half transparent and farther away than the other strokes, so the result also
              // depends on blending.
              s.addStroke({{-4, 2.5f, 1}, {0, 1.5f, 1}, {4, 2.8f, 1}}, {0.6f, 0.6f, 0.2f, 0.5f},
                          0.4f);
            }},
        SceneCase{
            "glow",
            [](BothRenderers& t) {
              auto& s = static_cast<SameScene&>(t);
              s.camera->setClearColor({0, 0, 0, 1});
              // Four rings with base radii 1.0, 1.8, 2.6 and 3.4. Going outwards, red emission
              // rises from 0 to 1.5 while blue falls from 2.5 to 1.0, so the glow changes hue
              // where the rings' light overlaps.
              for (int k = 0; k < 4; ++k) {
                LineStroke* line = s.addStroke(flower(200, 1.0f + 0.8f * float(k), 0.2f, 3 + k),
                                               {0.3f, 0.3f, 0.3f, 1}, 0.08f);
                line->setLoop(true);
                line->setMaterial(glowing({0.2f, 0.3f, 0.5f, 1},
                                          {0.5f * float(k), 1.5f, 2.5f - 0.5f * float(k), 1}));
              }
            }},
        SceneCase{"trail",
                  [](BothRenderers& t) {
                    auto& s = static_cast<SameScene&>(t);
                    SceneObject* mover = s.runtime.createObject("Mover");
                    auto* trail = mover->add<TrailStroke>();
                    trail->setTime(2.0f);
                    trail->setMinVertexDistance(0.02f);
                    trail->setWidthScale(0.4f);
                    trail->setWidthCurve(Curve::linear(0, 1, 1, 0));
                    trail->setColorGradient(Gradient::between({1, 1, 1, 1}, {1, 0.2f, 0.1f, 0}));
                    trail->setMaterial(glowing({0.8f, 0.6f, 0.2f, 1}, {1.2f, 0.6f, 0, 1}));
                    // 90 steps of 1/60 s make 1.5 s, less than the trail's 2 s, so no point has
                    // expired when the picture is taken. The position is set before each step
                    // because the trail picks up its object's place while the runtime steps.
                    for (int i = 0; i < 90; ++i) {
                      const float a = 0.07f * float(i);
                      mover->setPosition({3 * std::cos(a), 2 * std::sin(1.5f * a), std::sin(a)});
                      s.runtime.step(1.0 / 60);
                    }
                  }},
        SceneCase{
            "meshes",
            [](BothRenderers& t) {
              auto& s = static_cast<SameScene&>(t);
              s.addMesh(Mesh::sphere(), {-2, 0, 0}, 2.0f,
                        glowing({0.7f, 0.2f, 0.2f, 1}, {0, 0, 0, 1}));
              SceneObject* disc = s.addMesh(Mesh::disc(), {1.5f, 1, 0}, 2.5f,
                                            glowing({0.1f, 0.1f, 0.4f, 1}, {0, 1.2f, 1.6f, 1}));
              disc->setLocalEulerDegrees({-60, 20, 0});
              SceneObject* cube = s.addMesh(Mesh::cube(), {2, -1.8f, 1}, 1.2f,
                                            glowing({0.9f, 0.8f, 0.3f, 0.6f}, {0, 0, 0, 1}));
              cube->setLocalEulerDegrees({30, 45, 10});
              s.addStroke({{-4, 0.3f, 2}, {4, 0.3f, 2}}, {0, 0.7f, 0, 1}, 0.3f);      // behind
              s.addStroke({{-4, -0.4f, -2}, {4, -0.6f, -2}}, {0, 0, 0.8f, 1}, 0.2f);  // before
            }},
        SceneCase{
            "cameras",
            [](BothRenderers& t) {
              auto& s = static_cast<SameScene&>(t);
              // Bit n of the mask admits layer n. This camera takes layer 0 and the overlay takes
              // layer 3, so each stroke is drawn by one camera at most.
              s.camera->setLayerMask(1u << 0);
              SceneObject* eye = s.runtime.createObject("Overlay");
              eye->setPosition({0, 0, -10});
              auto* overlay = eye->add<Camera>();
              overlay->setDepth(1);
              // Clearing only depth keeps the first camera's colours underneath, while nothing
              // that camera drew can hide the overlay's stroke.
              overlay->setClearMode(Camera::ClearMode::DepthOnly);
              overlay->setOrthographic(true, 4.0f);
              overlay->setLayerMask(1u << 3);
              s.addStroke(flower(120, 2.5f, 0.3f, 4), {0.8f, 0.4f, 0.1f, 1}, 0.2f)->setLoop(true);
              LineStroke* top = s.addStroke({{-3, -3, 0}, {3, 3, 0}}, {0.3f, 0.9f, 0.9f, 1}, 0.3f);
              top->setLayer(3);
              LineStroke* hidden = s.addStroke({{-3, 3, 0}, {3, -3, 0}}, {1, 1, 1, 1}, 0.3f);
              hidden->setLayer(5);  // no camera draws it
            }}),
    [](const auto& info) { return std::string(info.param.name); });

// Each instruction set is held against a plain scalar version of the formula and not against the
// other set, so a mistake shared by both would still show. The AVX2 set is tested only where
// avx2Kernels() returns one.
TEST(CpuKernelsTest, BothInstructionSetsAgreeWithTheToneCurve) {
  constexpr int n = 64;
  std::vector<float> scene(n), glowA(n), glowB(n), outs[2][3];
  std::mt19937 random(7);
  // The range reaches below zero on purpose of the clamp: a negative scene value must count as 0
  // before the glow is added, or it would eat into the glow.
  std::uniform_real_distribution<float> value(-0.2f, 3.0f);
  for (int i = 0; i < n; ++i) {
    scene[i] = value(random);
    glowA[i] = std::abs(value(random)) * 0.3f;
    glowB[i] = std::abs(value(random)) * 0.3f;
  }
  std::vector<const CpuKernels*> sets{&sse2Kernels()};
  if (avx2Kernels()) sets.push_back(avx2Kernels());
  for (std::size_t k = 0; k < sets.size(); ++k) {
    for (auto& o : outs[k]) o.assign(n, 0.0f);
    ToneRowArgs args{};
    args.sceneR = args.sceneG = scene.data();
    args.sceneB = nullptr;  // nothing drawn: the background
    // 0.9 is already past the curve's linear part, so even without glow it would come out as 0.8 +
    // 0.2 * (1 - exp(-0.5)), about 0.879.
    args.background[2] = 0.9f;
    args.glowTopR = args.glowTopG = args.glowTopB = glowA.data();
    args.glowBottomR = args.glowBottomG = args.glowBottomB = glowB.data();
    // The blend runs from the top glow row to the bottom one, so 0.25 means three quarters top and
    // one quarter bottom. With 0.4 above and 0.8 below that is 0.5, and the intensity of 1.5 makes
    // it 0.75.
    args.glowBlend = 0.25f;
    args.glowIntensity = 1.5f;
    args.count = n;
    args.outR = outs[k][0].data();
    args.outG = outs[k][1].data();
    args.outB = outs[k][2].data();
    sets[k]->toneRow(args);
    for (int i = 0; i < n; ++i) {
      // Linear up to 0.8, then an exponential approach to 1 that starts with slope 1, so there is
      // no kink at the join and the result stays within white. An input of 1.0 gives about 0.926.
      auto tone = [](float c) {
        c = std::max(c, 0.0f);
        return c < 0.8f ? c : 0.8f + 0.2f * (1.0f - std::exp(-(c - 0.8f) / 0.2f));
      };
      const float glow = (glowA[i] + (glowB[i] - glowA[i]) * 0.25f) * 1.5f;
      // The tolerance is about a fortieth of one 8-bit level, so a difference that passes here is
      // far too small to see.
      EXPECT_NEAR(outs[k][0][i], tone(std::max(scene[i], 0.0f) + glow), 1e-4f) << sets[k]->name;
      EXPECT_NEAR(outs[k][2][i], tone(0.9f + glow), 1e-4f) << sets[k]->name;
    }
  }
}

TEST(CpuKernelsTest, BothInstructionSetsWriteTheSameYuvRows) {
  // Two rows of 32 pixels: the first 16 drawn, all with glow from a quarter row (padded by one
  // quarter pixel left and 8 right); compared with the tone curve and BT.601 done by hand.
  constexpr int n = 32;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> value(-0.2f, 2.5f);
  std::vector<float> scene[2][3], quarter[2][3];
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      scene[r][c].resize(n);
      for (float& f : scene[r][c]) f = value(random);
      quarter[r][c].resize(n / 4 + 10);
      for (float& f : quarter[r][c]) f = std::abs(value(random)) * 0.2f;
    }
  const float background[3] = {0.05f, 0.9f, 0.3f};
  auto tone = [](float c) {
    c = std::max(c, 0.0f);
    return c < 0.8f ? c : 0.8f + 0.2f * (1.0f - std::exp(-(c - 0.8f) / 0.2f));
  };
  // The reference value for one pixel: scene or background plus glow interpolated along the
  // quarter row, then tone mapped. For x = 5, u is 0.875, giving one eighth of q[0] and seven
  // eighths of q[1]. For x = 0, u is -0.375, so it reads q[-1], the padding that the + 1 on the
  // pointer leaves room for.
  auto expected = [&](int r, int c, int x) {
    const float drawn = x < 16 ? std::max(scene[r][c][x], 0.0f) : background[c];
    // Pixel 4q + k reads quarter pixels q - 1 and q (k < 2) or q and q + 1.
    const float u = (static_cast<float>(x) + 0.5f) / 4.0f - 0.5f;
    const int left = static_cast<int>(std::floor(u));
    const float t = u - std::floor(u);
    const float* q = quarter[r][c].data() + 1;
    return tone(drawn + q[left] + (q[left + 1] - q[left]) * t);
  };
  std::vector<const CpuKernels*> sets{&sse2Kernels()};
  if (avx2Kernels()) sets.push_back(avx2Kernels());
  for (const CpuKernels* set : sets) {
    std::vector<std::uint8_t> y[2], u(n / 2), v(n / 2);
    for (auto& row : y) row.assign(n, 0);
    // The row is written in two calls of 16 pixels. The second passes null scene rows and so must
    // produce the background, and its glow has to join up with the first call's.
    for (int part = 0; part < 2; ++part) {
      YuvRowsArgs args{};
      const int at = part * 16;
      for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
          args.scene[r][c] = part == 0 ? scene[r][c].data() : nullptr;
          // The kernel gets a pointer to the quarter pixel left of its span. For the second part
          // that is element 4, which is q[3] in expected(), the left neighbour pixel 16 needs.
          args.glow[r][c] = quarter[r][c].data() + at / 4;
        }
        args.y[r] = y[r].data() + at;
      }
      std::copy_n(background, 3, args.background);
      args.count = 16;
      args.kr = 0.299f, args.kg = 0.587f, args.kb = 0.114f;
      args.u = u.data() + at / 2;
      args.v = v.data() + at / 2;
      set->yuvRows(args);
    }
    for (int x = 0; x < n; ++x)
      for (int r = 0; r < 2; ++r) {
        const float luma =
            0.299f * expected(r, 0, x) + 0.587f * expected(r, 1, x) + 0.114f * expected(r, 2, x);
        // Luma from 0 to 1 maps to 16 to 235. Rounding to a whole level costs up to 0.5, and the
        // extra 0.01 is for float error.
        EXPECT_NEAR(y[r][x], 16.0f + 219.0f * luma, 0.51f) << set->name << " x " << x;
      }
    // Each chroma sample averages a 2 by 2 block after tone mapping: k / 2 picks the row and k % 2
    // the column.
    for (int cx = 0; cx < n / 2; ++cx) {
      float sum[3] = {0, 0, 0};
      for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 4; ++k) sum[c] += expected(k / 2, c, 2 * cx + k % 2) / 4.0f;
      const float luma = 0.299f * sum[0] + 0.587f * sum[1] + 0.114f * sum[2];
      // Dividing by 2 * (1 - kb) brings the blue difference into -0.5 to 0.5. Pure blue has luma
      // 0.114, so 0.886 / 1.772 = 0.5 and U is 240, the top of its range.
      EXPECT_NEAR(u[cx], 128.0f + 224.0f * (sum[2] - luma) / (2 * (1 - 0.114f)), 0.51f)
          << set->name << " x " << cx;
      EXPECT_NEAR(v[cx], 128.0f + 224.0f * (sum[0] - luma) / (2 * (1 - 0.299f)), 0.51f)
          << set->name << " x " << cx;
    }
  }
}

// The planes and the RGBA bytes are written from the same rendered frame, so the RGBA picture can
// serve as the reference for the conversion.
TEST_F(BothRenderers, YuvPlanesMatchThePictureInEitherMatrixAndWarmFramesAllocateNothing) {
  camera->setClearColor({0.1f, 0.2f, 0.3f, 1});
  LineStroke* line = addStroke(flower(300, 2.5f, 0.5f, 6), {0.9f, 0.3f, 0.1f, 1}, 0.3f);
  line->setLoop(true);
  line->setMaterial(glowing({0.9f, 0.3f, 0.1f, 1}, {0.5f, 1.0f, 0.2f, 1}));
  addMesh(Mesh::sphere(), {0, 0, 0}, 1.5f, colored({0.2f, 0.2f, 0.9f, 1}));
  std::vector<std::uint8_t> y, u, v, rgba;
  // 250 wide ends in a part tile, which must not spill into the next row or plane.
  for (auto [w, h, matrix] :
       {std::tuple{320, 240, ColorMatrix::Bt601}, std::tuple{320, 240, ColorMatrix::Bt709},
        std::tuple{250, 142, ColorMatrix::Bt601}}) {
    // One byte past each plane, which must stay as it was.
    y.assign(w * h + 1, 7);
    u.assign(w * h / 4 + 1, 7);
    v.assign(w * h / 4 + 1, 7);
    const float kr = matrix == ColorMatrix::Bt709 ? 0.2126f : 0.299f;
    const float kb = matrix == ColorMatrix::Bt709 ? 0.0722f : 0.114f;
    // Rows are packed without gaps, w bytes apart for luma and w / 2 for chroma, so a write past a
    // row's end lands in the next row and shows up in the comparison.
    YuvPlanes planes{y.data(), u.data(), v.data(), w, w / 2, w / 2, w, h, matrix};
    cpu.renderCameras(runtime, w, h);
    cpu.writeYuv(planes);
    cpu.writeRgba(rgba);
    double worstLuma = 0, worstChroma = 0;
    for (int py = 0; py < h; py += 2) {
      for (int px = 0; px < w; px += 2) {
        double r = 0, g = 0, b = 0;
        for (int k = 0; k < 4; ++k) {
          const std::uint8_t* p = &rgba[4 * ((py + k / 2) * w + px + k % 2)];
          const double luma = 16 + 219 * (kr * p[0] + (1 - kr - kb) * p[1] + kb * p[2]) / 255;
          worstLuma = std::max(worstLuma, std::abs(luma - y[(py + k / 2) * w + px + k % 2]));
          // 1020 is 4 * 255, so after four pixels r, g and b hold the block's average on a 0 to 1
          // scale.
          r += p[0] / 1020.0, g += p[1] / 1020.0, b += p[2] / 1020.0;
        }
        const double luma = kr * r + (1 - kr - kb) * g + kb * b;
        const double cb = 128 + 224 * (b - luma) / (2 * (1 - kb));
        const double cr = 128 + 224 * (r - luma) / (2 * (1 - kr));
        worstChroma = std::max({worstChroma, std::abs(cb - u[py / 2 * (w / 2) + px / 2]),
                                std::abs(cr - v[py / 2 * (w / 2) + px / 2])});
      }
    }
    // The reference is built from bytes that were already rounded, so it has an error of its own
    // on top of the planes' rounding. The limit is therefore wider than the 0.51 used for the
    // kernels.
    EXPECT_LE(worstLuma, 1.5) << w << "x" << h;
    EXPECT_LE(worstChroma, 1.5) << w << "x" << h;
    EXPECT_EQ(y.back(), 7);
    EXPECT_EQ(u.back(), 7);
    EXPECT_EQ(v.back(), 7);
  }
  constexpr int w = 320, h = 240;
  YuvPlanes planes{y.data(), u.data(), v.data(), w, w / 2, w / 2, w, h, ColorMatrix::Bt601};
  auto frame = [&] {
    line->object().setLocalEulerDegrees({0, 0, 3});
    cpu.renderCameras(runtime, w, h);
    cpu.writeYuv(planes);
  };
  // This frame runs uncounted, so buffers that still have to be set up for it do not fail the
  // check on the frames after it.
  frame();
  EXPECT_EQ(allocationsDuring([&] {
              for (int i = 0; i < 5; ++i) frame();
            }),
            0);
}

// Both renderers walk only the branches holding something to draw; that must follow strokes as
// they move between branches, as branches are hidden and as they are destroyed.
// A ball's outline is smoothed: its rim pixels are partly covered, in both renderers alike.
// Drawn as its straight-edged triangles, the rim was a staircase of whole pixels.
TEST_F(BothRenderers, ABallsRimIsSmoothed) {
  camera->setClearColor({0, 0, 0, 1});
  // With a black base colour the ball's brightness comes from emission, and 0.4 stays in the
  // linear part of the tone curve.
  addMesh(Mesh::sphere(), {0, 0, 0}, 3.0f, glowing({0, 0, 0, 1}, {0.4f, 0.4f, 0.4f, 1}));
  const Pair pair = renderBoth("ball");
  for (const auto* picture : {&pair.gl, &pair.cpu}) {
    SCOPED_TRACE(picture == &pair.gl ? "gl" : "cpu");
    const std::vector<std::uint8_t>& p = *picture;
    const int inside = p[4 * (kHeight / 2 * kWidth + kWidth / 2)];
    const int outside = p[0];
    // The shares below are fractions of this difference, so without a clear contrast they would be
    // noise or a division by zero.
    ASSERT_GT(inside - outside, 60);
    // Pixels between the outside and the inside, counted once the glow around the ball is
    // left out (it stays within a few levels of the outside this dim).
    int partial = 0;
    for (std::size_t i = 0; i < p.size(); i += 4) {
      // 0 is the outside level and 1 the inside level. With an outside of 0 and an inside of 102,
      // pixels from 16 to 86 count as partly covered.
      const double share = double(p[i] - outside) / double(inside - outside);
      if (share > 0.15 && share < 0.85) ++partial;
    }
    // The outline is about 2 pi r pixels long; most of it lands partly on a pixel.
    const double radius = pixelOf({1.5f, 0, 0}).x - pixelOf({0, 0, 0}).x;
    std::printf("rim: %d partly covered pixels, outline %.0f pixels long\n", partial,
                6.2831853 * radius);
    // At least half as many partial pixels as the outline is long. With a radius of 40 pixels the
    // outline is about 251 long, so more than 125 are needed, while a hard-edged rim would have
    // next to none.
    EXPECT_GT(partial, 6.2831853 * radius * 0.5);
  }
}

TEST_F(BothRenderers, DrawnThingsAreFoundAfterMovesHidingAndDestruction) {
  SceneObject* list = runtime.createObject("List");
  for (int i = 0; i < 50; ++i) runtime.createObject("Row", list);  // nothing drawn below
  SceneObject* shelf = runtime.createObject("Shelf");
  SceneObject* holder = runtime.createObject("Holder", shelf);
  addStroke({{-1, 0, 0}, {1, 0, 0}}, {1, 1, 1, 1}, 0.2f, holder);
  // Draws the scene through both renderers, checks that they count the same number of strokes, and
  // returns that number.
  auto strokes = [&] {
    renderBoth("drawn-walk");
    EXPECT_EQ(renderer->lastStats().strokes, cpu.lastStats().strokes);
    return cpu.lastStats().strokes;
  };
  EXPECT_EQ(strokes(), 1);
  // Moves the stroke's parent into a row that had nothing to draw, so that branch must now be
  // visited and the stroke counted once, not lost or counted twice.
  holder->setParent(list->child(3));
  EXPECT_EQ(strokes(), 1);
  list->setActive(false);
  EXPECT_EQ(strokes(), 0);
  // Shown again before the row is destroyed, so that the next count of 0 comes from the
  // destruction and not from hiding.
  list->setActive(true);
  runtime.destroy(list->child(3));
  EXPECT_EQ(strokes(), 0);
  // The shelf lost its only stroke when the holder moved away; it has to be found again once it
  // gains a new one.
  addStroke({{-1, 0, 0}, {1, 0, 0}}, {1, 1, 1, 1}, 0.2f, shelf);
  EXPECT_EQ(strokes(), 1);
}

}  // namespace
}  // namespace orbitone::test
