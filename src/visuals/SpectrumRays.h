#pragma once
// The rays: spokes of light from a glowing core, one per fine band, each as long and as bright
// as its band's falling peak, the whole burst turning with the amplitude. Three layouts: a full
// sunburst (bands in order round the circle), a mirrored burst (the bands rise from the top
// to the bottom, left and right alike) and a spiral (each ray bends further
// round the more its band sounds).
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "analysis/AudioPeer.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"

namespace orbitone {

class LineStroke;
class SceneObject;

class SpectrumRays : public Component {
 public:
  enum class Layout { Sunburst = 1, Mirrored = 2, Spiral = 3 };
  static constexpr int kMaxRays = 64;
  static constexpr int kPointsPerRay = 6;  // a spiral ray bends along its length

  const char* typeName() const override { return "SpectrumRays"; }

  AudioPeer* _audioPeer = nullptr;
  int _rayCount = 64;
  float _innerRadius = 2.5f;
  glm::vec2 _lengthMinMax{0.3f, 14.0f};
  glm::vec2 _widthMinMax{0.08f, 0.35f};
  float _emissionMultiplier = 3.0f;
  float _rotateSpeed = 20.0f;  // degrees per second at amplitude 1
  Gradient _gradient;
  MaterialRef _material;
  int _layer = 0;
  // A sphere at the centre that swells with the buffered amplitude (optional).
  SceneObject* _core = nullptr;
  float _coreSize = 2.0f;
  glm::vec4 _coreColor{1.0f};

  // Chooses the layout (1-3); any other value changes nothing.
  void ChangeRayPreset(int preset);
  Layout layout() const { return layout_; }
  const std::vector<LineStroke*>& rays() const { return rays_; }
  float angle() const { return angle_; }

 protected:
  void onSetUp() override;
  void onFrame() override;

 private:
  // The fine band ray i shows under the current layout.
  int bandOf(int ray) const;

  Layout layout_ = Layout::Sunburst;
  std::vector<LineStroke*> rays_;
  std::vector<MaterialRef> materials_;
  std::vector<glm::vec4> colors_;
  glm::vec3 points_[kPointsPerRay];
  float angle_ = 0.0f;
  MaterialRef coreMaterial_;
};

}  // namespace orbitone
