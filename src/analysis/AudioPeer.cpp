#include "analysis/AudioPeer.h"

namespace orbitone {

void AudioPeer::onSetUp() {
  _audioBand.fill(0.0f);
  _audioBandBuffer.fill(0.0f);
  _audioBand64.fill(0.0f);
  _audioBandBuffer64.fill(0.0f);
}

void AudioPeer::onFrame() {
  // Without a clip the outputs keep their last values, so visuals hold still rather than drop.
  if (_audioSource == nullptr || !_audioSource->hasClip()) return;
  GetSpectrumAudioSource();
  MakeFrequencyBands();
  MakeFrequencyBands64();
  BandBuffer();
  BandBuffer64();
  CreateAudioBands();
  CreateAudioBands64();
  GetAmplitude();
}

void AudioPeer::GetSpectrumAudioSource() {
  _audioSource->getSpectrumData(_samplesLeft.data(), kSpectrumBins, 0);
  _audioSource->getSpectrumData(_samplesRight.data(), kSpectrumBins, 1);
}

void AudioPeer::MakeFrequencyBands() {
  reduceToBands(_samplesLeft, _samplesRight, static_cast<BandChannels>(channel),
                coarseBandBins().data(), kCoarseBands, 10.0f, _freqBand.data());
}

void AudioPeer::MakeFrequencyBands64() {
  reduceToBands(_samplesLeft, _samplesRight, static_cast<BandChannels>(channel),
                fineBandBins().data(), kFineBands, 80.0f, _freqBand64.data());
}

void AudioPeer::BandBuffer() {
  fallBuffers(_freqBand.data(), _bandBuffer.data(), _bufferDecrease.data(), kCoarseBands);
}

void AudioPeer::BandBuffer64() {
  fallBuffers(_freqBand64.data(), _bandBuffer64.data(), _bufferDecrease64.data(), kFineBands);
}

void AudioPeer::CreateAudioBands() {
  normaliseBands(_freqBand.data(), _bandBuffer.data(), _freqBandHighest.data(), _audioBand.data(),
                 _audioBandBuffer.data(), kCoarseBands);
}

void AudioPeer::CreateAudioBands64() {
  normaliseBands(_freqBand64.data(), _bandBuffer64.data(), _freqBandHighest64.data(),
                 _audioBand64.data(), _audioBandBuffer64.data(), kFineBands);
}

void AudioPeer::GetAmplitude() {
  float current = 0.0f;
  float buffered = 0.0f;
  for (int b = 0; b < kCoarseBands; ++b) {
    current += _audioBand[b];
    buffered += _audioBandBuffer[b];
  }
  if (current > _AmplitudeHighest) _AmplitudeHighest = current;
  _Amplitude = divideOrZero(current, _AmplitudeHighest);
  _AmplitudeBuffer = divideOrZero(buffered, _AmplitudeHighest);
}

}  // namespace orbitone
