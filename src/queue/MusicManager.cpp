#include "queue/MusicManager.h"

#include "platform/audio/SpatialAudioSettings.h"
#include "platform/core/SceneObject.h"
#include "queue/AudioManager.h"

namespace orbitone {

void MusicManager::onSetUp() {
  // The directivity controls act on the settings that sit beside the queue source.
  if (audioManager) Rsource = audioManager->object().component<SpatialAudioSettings>();
}

}  // namespace orbitone
