/*
 * Moves the scene between the two modes by null-guarded steps, so an absent object only skips its
 * own step. Both directions reset the source's rotation.
 */
#include "spatial/ManualHandler.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/DragHandle.h"
#include "spatial/Sorround.h"

namespace orbitone {

namespace {

// glm's quaternion constructor takes w first, so this is the identity.
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

void ManualHandler::toManual(Sorround* orbit) {
  if (orbit) orbit->setEnabled(false);
  if (SoundControlled) SoundControlled->setRotation(kNoRotation);
  if (defaultListner) defaultListner->setLocalPosition(kManualListenerPosition);
  if (drag) drag->setControlledSource(SoundControlled);
  // Copied once per call; toAuto does not undo it.
  if (controlledlistener && listner) controlledlistener->setPosition(listner->position());
}

void ManualHandler::toAuto(Sorround* orbit) {
  if (orbit) orbit->setEnabled(true);
  if (SoundControlled) SoundControlled->setRotation(kNoRotation);
  // Without an anchor the listener keeps its manual position.
  if (defaultListner && originalListeneranchor)
    defaultListner->setPosition(originalListeneranchor->position());
  if (drag) drag->setControlledSource(nullptr);
}

}  // namespace orbitone
