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
  friend struct ControlSurface;  // reads the private fields too (read-only)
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
};

}  // namespace orbitone
