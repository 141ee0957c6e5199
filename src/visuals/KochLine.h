#pragma once
// One Koch figure drawn as a closed glowing line that breathes with the music: each side of the
// initiator polygon moves its points from the flat towards the bent set by the buffered level
// of its own band, and the line's colour and glow follow one band.
#include <glm/vec4.hpp>
#include <vector>

#include "analysis/AudioPeer.h"
#include "platform/render/LineStroke.h"
#include "platform/render/Material.h"
#include "visuals/KochGenerator.h"

namespace orbitone {

class KochLine : public KochGenerator {
 public:
  KochLine() = default;
  explicit KochLine(Settings settings) : KochGenerator(std::move(settings)) {}

  const char* typeName() const override { return "KochLine"; }

  // This frame's points before smoothing, and the line's own material copy.
  const std::vector<glm::vec3>& lerpPoints() const { return _lerpPosition; }
  const MaterialRef& materialInstance() const { return _matInstance; }

 private:
  LineStroke* _lineStroke = nullptr;
  std::vector<glm::vec3> _lerpPosition;

 public:
  float _generateMultiplier = 0.0f;

 private:
  std::vector<float> _lerpAudio;

 public:
  AudioPeer* _audioPeer = nullptr;
  std::vector<int> _audioBand;
  MaterialRef _material;
  bool _colorOnAudio = false;
  glm::vec4 _color{0.0f};

 private:
  MaterialRef _matInstance;

 public:
  int _audioBandMaterial = 0;
  float _emissionMultiplier = 0.0f;
  bool _useBufferOnColor = false;

 protected:
  void onSetUp() override;
  void onFrame() override;

 private:
  // The analyser's value for an 8-band index; a misconfigured index reads as silence.
  float bandValue(const std::array<float, kCoarseBands>& bands, int index) const;
  float sideBand(int side) const;

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    KochGenerator::declareControls(s);
    s.watchField("_lineStroke", _lineStroke)
        .watchField("_lerpPosition", _lerpPosition)
        .watchField("_generateMultiplier", _generateMultiplier)
        .watchField("_lerpAudio", _lerpAudio)
        .watchField("_audioPeer", _audioPeer)
        .watchField("_audioBand", _audioBand)
        .watchField("_material", _material)
        .watchField("_colorOnAudio", _colorOnAudio)
        .watchField("_color", _color)
        .watchField("_matInstance", _matInstance)
        .watchField("_audioBandMaterial", _audioBandMaterial)
        .watchField("_emissionMultiplier", _emissionMultiplier)
        .watchField("_useBufferOnColor", _useBufferOnColor);
    s.addOperation("lerpPoints", [this] { return lerpPoints(); });
    s.addField("points", [this] {
       return static_cast<int>(lerpPoints().size());
     }).addField("active", [this] { return object().activeInTree(); });
  }
};

}  // namespace orbitone
