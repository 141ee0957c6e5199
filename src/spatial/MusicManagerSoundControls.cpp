// The queue player's sound controls. They differ from the main player's on purpose: the slider
// pair is crossed (SpatialCase sets the spread), the pitch steps the stored `pitch` rather than
// the source's, and the third directivity level keeps the broadest sharpness.
#include "platform/audio/AudioSource.h"
#include "platform/audio/SpatialAudioSettings.h"
#include "platform/core/SceneObject.h"
#include "queue/AudioManager.h"
#include "queue/MusicManager.h"
#include "spatial/DirectivityLevels.h"
#include "spatial/PitchStep.h"

namespace orbitone {

void MusicManager::SpatialCase(float newSpatial) {
  if (audioManager && audioManager->audioSource) audioManager->audioSource->setSpread(newSpatial);
}

void MusicManager::SpreadCase(float newSpread) {
  if (audioManager && audioManager->audioSource)
    audioManager->audioSource->setSpatialBlend(newSpread);
}

void MusicManager::DirectivityCase(int minimal) {
  const auto level = queuePlayerDirectivity(minimal);
  if (!level) return;
  if (!Rsource && audioManager) Rsource = audioManager->object().component<SpatialAudioSettings>();
  if (Rsource) applyDirectivity(*Rsource, *level);
}

void MusicManager::PitchCase(bool increase) {
  if (!audioManager) return;
  // The stored pitch wins over whatever was set on the source by other means.
  const float stored = audioManager->Pitch(pitch);
  const auto step = pitchStep(stored, increase);
  if (!step) return;
  pitch += *step;
  audioManager->Pitch(pitch);
}

}  // namespace orbitone
