#pragma once
// The spectrum analyser the visuals follow: once per frame it reads the analysed source's
// spectrum and rewrites 8 and 64 normalised bands, their falling peaks and an overall
// amplitude. Consumers read the public arrays in place.
#include <array>

#include "analysis/BandReduction.h"
#include "analysis/PeerSteps.h"
#include "platform/audio/SpectrumSource.h"
#include "platform/control/ControlValue.h"
#include "platform/core/Component.h"

namespace orbitone {

class AudioPeer : public Component {
 public:
  enum _channel : int { Stereo = 0, Left = 1, Right = 2 };

  const char* typeName() const override { return "AudioPeer"; }

  SpectrumSource* _audioSource = nullptr;

 private:
  SpectrumBins _samplesLeft{};
  SpectrumBins _samplesRight{};
  std::array<float, kCoarseBands> _freqBand{};
  std::array<float, kCoarseBands> _bandBuffer{};
  std::array<float, kCoarseBands> _bufferDecrease{};
  std::array<float, kCoarseBands> _freqBandHighest{};

 public:
  std::array<float, kCoarseBands> _audioBand{};
  std::array<float, kCoarseBands> _audioBandBuffer{};
  float _Amplitude = 0.0f;
  float _AmplitudeBuffer = 0.0f;

 private:
  float _AmplitudeHighest = 0.0f;

 public:
  _channel channel = Stereo;

 private:
  std::array<float, kFineBands> _freqBand64{};
  std::array<float, kFineBands> _bandBuffer64{};
  std::array<float, kFineBands> _bufferDecrease64{};
  std::array<float, kFineBands> _freqBandHighest64{};

 public:
  std::array<float, kFineBands> _audioBand64{};
  std::array<float, kFineBands> _audioBandBuffer64{};

 public:
  // Off, the highest values never fall (a loud song keeps later quiet ones small for as long as
  // the screen lives). On, they start again whenever another clip starts on the source, so every
  // song lights the visuals in its own measure.
  bool followSongLoudness = false;
  // Forgets the highest values of the 8 and 64 bands and of the amplitude.
  void ResetHighest();

 protected:
  void onSetUp() override;
  void onFrame() override;

 private:
  // The steps (GetSpectrumAudioSource ... GetAmplitude) are shared with AudioPeerTan.
  friend struct PeerSteps;
  const void* _followedClip = nullptr;
  // The control interface reads the private fields too (read-only).

 public:
  // Its control surface (platform/control/DeclaredControls.h).
  template <typename Surface>
  void declareControls(Surface& s) {
    PeerSteps::DeclareControls(s, *this);
  }
};

}  // namespace orbitone
