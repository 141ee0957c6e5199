// The main player's sound controls: they act on its positional source and the spatial-audio
// settings beside it.
#include "platform/audio/AudioSource.h"
#include "platform/audio/SpatialAudioSettings.h"
#include "platform/core/SceneObject.h"
#include "player/Script.h"
#include "spatial/DirectivityLevels.h"
#include "spatial/PitchStep.h"

namespace orbitone {

void Script::VolumeChange(float vol) {
  if (audioPlayer) audioPlayer->setVolume(vol);
}

void Script::SpatialCase(float newSpatial) {
  if (audioPlayer) audioPlayer->setSpatialBlend(newSpatial);
}

void Script::SpreadCase(float newSpread) {
  if (audioPlayer) audioPlayer->setSpread(newSpread);
}

void Script::DirectivityCase(int minimal) {
  const auto level = mainPlayerDirectivity(minimal);
  if (!level) return;
  // The settings sit on the source's object; a screen that did not hand them over still gets
  // its directivity button working.
  if (!Rsource && audioPlayer) Rsource = audioPlayer->object().component<SpatialAudioSettings>();
  if (Rsource) applyDirectivity(*Rsource, *level);
}

void Script::PitchCase(bool increase) {
  if (!audioPlayer) return;
  const auto step = pitchStep(audioPlayer->pitch(), increase);
  if (step) audioPlayer->setPitch(audioPlayer->pitch() + *step);
}

}  // namespace orbitone
