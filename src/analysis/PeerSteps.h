#pragma once
// The analysers' set-up and per-frame steps and their control fields, written once. AudioPeer
// and AudioPeerTan are two separate classes that must give the same numbers from the same sound;
// both hold the same fields under the same names and befriend PeerSteps, so one sequence of
// steps and one list of fields serves both.
#include "analysis/BandReduction.h"
#include "platform/control/ControlValue.h"
#include "platform/core/Component.h"

namespace orbitone {

struct PeerSteps {
  // The fields both analysers show on the control surface, under the same names.
  template <class Surface, class Peer>
  static void DeclareControls(Surface& s, Peer& peer) {
    s.addField("_audioSource", [&peer]() -> Json {
      // The analysed source is a component when the screen gave one.
      const auto* c = dynamic_cast<const Component*>(peer._audioSource);
      return c ? Json(c->object().path()) : Json(nullptr);
    });
    s.watchField("_samplesLeft", peer._samplesLeft)
        .watchField("_samplesRight", peer._samplesRight)
        .watchField("_freqBand", peer._freqBand)
        .watchField("_bandBuffer", peer._bandBuffer)
        .watchField("_bufferDecrease", peer._bufferDecrease)
        .watchField("_freqBandHighest", peer._freqBandHighest)
        .watchField("_AmplitudeHighest", peer._AmplitudeHighest)
        .watchField("channel", peer.channel)
        .watchField("_freqBand64", peer._freqBand64)
        .watchField("_bandBuffer64", peer._bandBuffer64)
        .watchField("_bufferDecrease64", peer._bufferDecrease64)
        .watchField("_freqBandHighest64", peer._freqBandHighest64)
        .watchField("_audioBand", peer._audioBand)
        .watchField("_audioBandBuffer", peer._audioBandBuffer)
        .watchField("_audioBand64", peer._audioBand64)
        .watchField("_audioBandBuffer64", peer._audioBandBuffer64)
        .watchField("_Amplitude", peer._Amplitude)
        .watchField("_AmplitudeBuffer", peer._AmplitudeBuffer);
  }

  template <class Peer>
  static void SetUp(Peer& peer) {
    peer._audioBand.fill(0.0f);
    peer._audioBandBuffer.fill(0.0f);
    peer._audioBand64.fill(0.0f);
    peer._audioBandBuffer64.fill(0.0f);
  }

  template <class Peer>
  static void Frame(Peer& peer) {
    // Without a clip the outputs keep their last values, so visuals hold still rather than drop.
    if (peer._audioSource == nullptr || !peer._audioSource->hasClip()) return;
    if (peer.followSongLoudness) {
      const void* clip = peer._audioSource->clipIdentity();
      if (clip != peer._followedClip) ResetHighest(peer);
      peer._followedClip = clip;
    }
    GetSpectrumAudioSource(peer);
    MakeFrequencyBands(peer);
    MakeFrequencyBands64(peer);
    BandBuffer(peer);
    BandBuffer64(peer);
    CreateAudioBands(peer);
    CreateAudioBands64(peer);
    GetAmplitude(peer);
  }

  template <class Peer>
  static void ResetHighest(Peer& peer) {
    peer._freqBandHighest.fill(0.0f);
    peer._freqBandHighest64.fill(0.0f);
    peer._AmplitudeHighest = 0.0f;
  }

 private:
  template <class Peer>
  static void GetSpectrumAudioSource(Peer& peer) {
    peer._audioSource->readSpectrum(peer._samplesLeft.data(), kSpectrumBins, 0);
    peer._audioSource->readSpectrum(peer._samplesRight.data(), kSpectrumBins, 1);
  }

  template <class Peer>
  static void MakeFrequencyBands(Peer& peer) {
    reduceToBands(peer._samplesLeft, peer._samplesRight, static_cast<BandChannels>(peer.channel),
                  coarseBandBins().data(), kCoarseBands, 10.0f, peer._freqBand.data());
  }

  template <class Peer>
  static void MakeFrequencyBands64(Peer& peer) {
    reduceToBands(peer._samplesLeft, peer._samplesRight, static_cast<BandChannels>(peer.channel),
                  fineBandBins().data(), kFineBands, 80.0f, peer._freqBand64.data());
  }

  template <class Peer>
  static void BandBuffer(Peer& peer) {
    fallBuffers(peer._freqBand.data(), peer._bandBuffer.data(), peer._bufferDecrease.data(),
                kCoarseBands);
  }

  template <class Peer>
  static void BandBuffer64(Peer& peer) {
    fallBuffers(peer._freqBand64.data(), peer._bandBuffer64.data(), peer._bufferDecrease64.data(),
                kFineBands);
  }

  template <class Peer>
  static void CreateAudioBands(Peer& peer) {
    normaliseBands(peer._freqBand.data(), peer._bandBuffer.data(), peer._freqBandHighest.data(),
                   peer._audioBand.data(), peer._audioBandBuffer.data(), kCoarseBands);
  }

  template <class Peer>
  static void CreateAudioBands64(Peer& peer) {
    normaliseBands(peer._freqBand64.data(), peer._bandBuffer64.data(),
                   peer._freqBandHighest64.data(), peer._audioBand64.data(),
                   peer._audioBandBuffer64.data(), kFineBands);
  }

  template <class Peer>
  static void GetAmplitude(Peer& peer) {
    float current = 0.0f;
    float buffered = 0.0f;
    for (int b = 0; b < kCoarseBands; ++b) {
      current += peer._audioBand[b];
      buffered += peer._audioBandBuffer[b];
    }
    if (current > peer._AmplitudeHighest) peer._AmplitudeHighest = current;
    peer._Amplitude = divideOrZero(current, peer._AmplitudeHighest);
    peer._AmplitudeBuffer = divideOrZero(buffered, peer._AmplitudeHighest);
  }
};

}  // namespace orbitone
