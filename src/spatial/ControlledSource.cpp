/*
 * Polls the source once per frame; an unset source logs nothing.
 */
#include "spatial/ControlledSource.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace orbitone {

void ControlledSource::onFrame() {
  if (controlledSource && controlledSource->isPlaying()) logInfo("second source active");
}

}  // namespace orbitone
