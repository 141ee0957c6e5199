#include "spatial/ManualHandler.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/DragHandle.h"
#include "spatial/Sorround.h"

namespace orbitone {

namespace {

const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

void ManualHandler::Tomanual() {
  if (speedChange) speedChange->setEnabled(false);
  if (SoundControlled) SoundControlled->setRotation(kNoRotation);
  if (defaultListner) defaultListner->setLocalPosition(kManualListenerPosition);
  if (drag) drag->setControlledSource(SoundControlled);
  if (controlledlistener && listner) controlledlistener->setPosition(listner->position());
}

void ManualHandler::ToAuto() {
  if (speedChange) speedChange->setEnabled(true);
  if (SoundControlled) SoundControlled->setRotation(kNoRotation);
  if (defaultListner && originalListeneranchor)
    defaultListner->setPosition(originalListeneranchor->position());
  if (drag) drag->setControlledSource(nullptr);
}

}  // namespace orbitone
