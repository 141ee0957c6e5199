/*
 * Runs the shared analyser steps on its own fields.
 */
#include "analysis/AudioPeerTan.h"

#include "analysis/PeerSteps.h"

namespace orbitone {

void AudioPeerTan::onSetUp() {
  PeerSteps::SetUp(*this);
}

void AudioPeerTan::onFrame() {
  PeerSteps::Frame(*this);
}

// A highest above 0 keeps the first quiet sounds from reading 1.
void AudioPeerTan::AudioProfile(float audioProfile) {
  _freqBandHighest.fill(audioProfile);
}

void AudioPeerTan::ResetHighest() {
  PeerSteps::ResetHighest(*this);
}

}  // namespace orbitone
