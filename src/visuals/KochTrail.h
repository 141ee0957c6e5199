#pragma once
// Glowing trails racing around a Koch figure: one trail per corner of the initiator polygon,
// spread evenly along the figure, each moving from point to point at a speed set by the
// music's amplitude, while its glow follows its band and its width and length the band's
// falling peak.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "analysis/AudioPeer.h"
#include "platform/render/Curve.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/TrailStroke.h"
#include "visuals/KochGenerator.h"

namespace orbitone {

class SceneObject;

class KochTrail : public KochGenerator {
 public:
  class TrailObject {
   public:
    SceneObject* GO = nullptr;
    TrailStroke* Trail = nullptr;
    int CurrentTargetNum = 0;
    glm::vec3 TargetPosition{0.0f};
    glm::vec4 EmissionColor{0.0f};
  };

  KochTrail() = default;
  explicit KochTrail(Settings settings) : KochGenerator(std::move(settings)) {}

  const char* typeName() const override { return "KochTrail"; }

  std::vector<TrailObject> _trail;
  // Copied once per trail; must carry a trail stroke.
  const SceneObject* _trailPrefab = nullptr;
  Curve _trailWidthCurve;
  int _trailEndCapVertices = 0;
  MaterialRef _trailMaterial;
  Gradient _trailColor;
  AudioPeer* _audioPeer = nullptr;
  std::vector<int> _audioBand;
  glm::vec2 _speedMinMax{0.0f};
  glm::vec2 _widthMinMax{0.0f};
  glm::vec2 _trailTimeMinMax{0.0f};
  float _colorMultiplier = 0.0f;

 private:
  float _lerpPosSpeed = 0.0f;
  float _distanceSnap = 0.0f;
  glm::vec4 _startColor{0.0f};
  glm::vec4 _endColor{0.0f};

 protected:
  void onSetUp() override;
  void onFrame() override;

 private:
  void Movement();
  void AudioBehaviour();
  // The 8-band index that drives trail i; a missing or out-of-range entry reads as silence.
  int bandOf(std::size_t trail) const;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    KochGenerator::declareControls(s);
    s.watchField("_trail", _trail)
        .watchField("_trailPrefab", _trailPrefab)
        .watchField("_trailWidthCurve", _trailWidthCurve)
        .watchField("_trailEndCapVertices", _trailEndCapVertices)
        .watchField("_trailMaterial", _trailMaterial)
        .watchField("_trailColor", _trailColor)
        .watchField("_audioPeer", _audioPeer)
        .watchField("_audioBand", _audioBand)
        .watchField("_speedMinMax", _speedMinMax)
        .watchField("_widthMinMax", _widthMinMax)
        .watchField("_trailTimeMinMax", _trailTimeMinMax)
        .watchField("_colorMultiplier", _colorMultiplier)
        .watchField("_lerpPosSpeed", _lerpPosSpeed)
        .watchField("_distanceSnap", _distanceSnap)
        .watchField("_startColor", _startColor)
        .watchField("_endColor", _endColor);
  }
};

}  // namespace orbitone
