#pragma once
// Anything that can report the spectrum of what it is playing. AudioSource implements it; unit
// tests of the analyser use a fake.
namespace orbitone {

class SpectrumSource {
 public:
  virtual ~SpectrumSource() = default;
  // Writes `count` magnitudes (512 in practice) from 0 Hz to half the output rate.
  virtual void readSpectrum(float* out, int count, int channel) = 0;
  // Whether a clip is assigned (the analyser freezes its outputs when not).
  virtual bool hasClip() const = 0;
  // Which clip is on the source (only compared, never read): another value means another song.
  virtual const void* clipIdentity() const { return nullptr; }
};

}  // namespace orbitone
