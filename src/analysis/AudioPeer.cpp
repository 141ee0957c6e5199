/*
 * Hands set-up, each frame and the reset to the step templates shared with AudioPeerTan.
 */
#include "analysis/AudioPeer.h"

#include "analysis/PeerSteps.h"

namespace orbitone {

void AudioPeer::onSetUp() {
  PeerSteps::SetUp(*this);
}

void AudioPeer::onFrame() {
  PeerSteps::Frame(*this);
}

void AudioPeer::ResetHighest() {
  PeerSteps::ResetHighest(*this);
}

}  // namespace orbitone
