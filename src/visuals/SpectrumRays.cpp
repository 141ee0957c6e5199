/*
 * Builds a fan of line strokes at set-up and reshapes them each frame from the fine band levels.
 * rays_, materials_ and colors_ are filled together, so one index reaches the stroke, material and
 * colour of the same ray. The layout decides only which band a ray reads and how it bends, so it
 * can change between frames without rebuilding the rays.
 */
#include "visuals/SpectrumRays.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/LineStroke.h"
#include "platform/render/MeshDrawable.h"

namespace orbitone {

namespace {
const std::string kEmissionColor = Material::kEmissionColor;
const std::string kColor = Material::kColor;
constexpr float kDegrees = 0.017453292f;
}  // namespace

void SpectrumRays::ChangeRayPreset(int preset) {
  if (preset < 1 || preset > 3) return;
  layout_ = static_cast<Layout>(preset);
}

int SpectrumRays::bandOf(int ray) const {
  const int n = std::max(static_cast<int>(rays_.size()), 1);
  // Spreads the rays over all the bands: with 32 rays, ray 5 shows band 5 * 64 / 32 = 10.
  if (layout_ != Layout::Mirrored) return std::min(ray * kMaxRays / n, kMaxRays - 1);
  // From the top round to the bottom the bands rise from the lowest to the highest, on the
  // left as on the right, so the burst is symmetric.
  const float u = float(ray) / float(n);
  // With 64 rays, rays 16 and 48 both get t = 0.5 and band 32. Ray 32 gets t = 1, which would be
  // band 64, so the min below holds it at 63.
  const float t = u <= 0.5f ? 2.0f * u : 2.0f * (1.0f - u);
  return std::min(static_cast<int>(t * float(kMaxRays)), kMaxRays - 1);
}

void SpectrumRays::onSetUp() {
  const int n = std::clamp(_rayCount, 0, kMaxRays);
  rays_.clear();
  materials_.clear();
  colors_.clear();
  rays_.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    SceneObject* o = runtime().createObject("Ray", &object());
    auto* stroke = o->add<LineStroke>();
    stroke->setPointsInWorld(false);
    stroke->setPointCount(kPointsPerRay);
    stroke->setLayer(_layer);
    MaterialRef material = _material ? _material->copy() : Material::create("Ray");
    material->enableKeyword(Material::kEmissionKeyword);
    stroke->setMaterial(material);
    // Bright at the core, fading towards the tip.
    stroke->setColorGradient(Gradient({{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f), 1.0f}},
                                      {{1.0f, 0.0f}, {0.15f, 1.0f}}));
    rays_.push_back(stroke);
    materials_.push_back(material);
    // Dividing by n - 1 gives the first and last rays the two ends of the gradient; a single ray
    // takes its start.
    colors_.push_back(_gradient.evaluate(n > 1 ? float(i) / float(n - 1) : 0.0f));
  }
  if (_core) {
    if (auto* drawable = _core->component<MeshDrawable>()) {
      coreMaterial_ =
          drawable->material() ? drawable->material()->copy() : Material::create("Core");
      coreMaterial_->enableKeyword(Material::kEmissionKeyword);
      drawable->setMaterial(coreMaterial_);
    }
  }
}

void SpectrumRays::onFrame() {
  if (_audioPeer == nullptr) return;
  const float dt = static_cast<float>(runtime().clock().deltaTime());
  // Summed frame by frame, so a change in amplitude alters the speed of the turn without making
  // the angle jump.
  angle_ += _rotateSpeed * dt * _audioPeer->_Amplitude;
  const int n = static_cast<int>(rays_.size());
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const float level =
        std::clamp(_audioPeer->_audioBandBuffer64[static_cast<std::size_t>(bandOf(i))], 0.0f, 1.0f);
    const float length = _lengthMinMax.x + (_lengthMinMax.y - _lengthMinMax.x) * level;
    const float base = (angle_ + 360.0f * float(i) / float(std::max(n, 1))) * kDegrees;
    // A spiral ray turns up to 40 degrees further round along its length as its band sounds.
    const float bend = layout_ == Layout::Spiral ? (10.0f + 40.0f * level) * kDegrees : 0.0f;
    for (int p = 0; p < kPointsPerRay; ++p) {
      const float f = float(p) / float(kPointsPerRay - 1);
      // Squaring f keeps the root straight and bends mostly the tip: at level 1 a spiral bends 50
      // degrees, of which point 2 (f = 0.4) gets 8 and the tip all 50.
      const float a = base + bend * f * f;
      const float r = _innerRadius + length * f;
      // Sine on x and cosine on y put angle 0 on the +y axis, with growing angles turning towards
      // +x.
      points_[p] = {std::sin(a) * r, std::cos(a) * r, 0.0f};
    }
    rays_[k]->setPoints(points_, kPointsPerRay);
    const float width = _widthMinMax.x + (_widthMinMax.y - _widthMinMax.x) * level;
    rays_[k]->setWidth(width, width * 0.25f);
    const glm::vec4 c = colors_[k];
    materials_[k]->setColor(kColor, glm::vec4(glm::vec3(c) * 0.25f, 0.35f + 0.65f * level));
    materials_[k]->setColor(kEmissionColor, c * (0.1f + level) * _emissionMultiplier);
  }
  if (_core) {
    // Swell runs from 0.6 in silence to 1.5 at the cap, so a _coreSize of 2 gives scales from 1.2
    // to 3.
    const float swell = 0.6f + 0.6f * std::min(_audioPeer->_AmplitudeBuffer, 1.5f);
    _core->setLocalScale(glm::vec3(_coreSize * swell));
    if (coreMaterial_) {
      coreMaterial_->setColor(kColor, _coreColor * 0.3f);
      coreMaterial_->setColor(kEmissionColor, _coreColor * (0.3f + 1.5f * _audioPeer->_Amplitude));
    }
  }
}

}  // namespace orbitone
